# The browser build (emcmake, see tools/web.sh): the game alone, on Emscripten's SDL 1.2 and
# OpenAL, with libpng and libsndfile built for the web into ORLENA_WEB_PREFIX. No tests or tools.
set(ORLENA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
  "Where tools/web/deps.sh put the libraries built for the web")
# The data is packed at the installed place, so the save goes to the user's folder, which the
# page keeps in the browser's storage.
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
set(WEB_DATADIR /usr/share/games/orlena)
set(WEB_FLAGS -O2 -sUSE_SDL=1)

file(GLOB SOUNDLIB_SOURCES CONFIGURE_DEPENDS src/soundlib/*.cpp)
add_library(soundlib STATIC ${SOUNDLIB_SOURCES})
target_include_directories(soundlib PUBLIC src PRIVATE ${ORLENA_WEB_PREFIX}/include)
target_compile_options(soundlib PRIVATE ${WEB_FLAGS})

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS
  src/gfx/*.cpp src/lang/*.cpp src/shell/*.cpp src/world/*.cpp src/render/*.cpp
  src/player/*.cpp src/story/*.cpp src/audio/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX ".*/src/shell/main\\.cpp$")
list(FILTER CORE_SOURCES EXCLUDE REGEX ".*/src/gfx/platform_sdl2\\.cpp$")
add_library(orlenacore STATIC ${CORE_SOURCES})
target_include_directories(orlenacore PUBLIC src PRIVATE ${ORLENA_WEB_PREFIX}/include)
target_compile_options(orlenacore PRIVATE ${WEB_FLAGS})
target_link_libraries(orlenacore PUBLIC soundlib)
target_compile_definitions(orlenacore PRIVATE ORLENA_VERSION="${PROJECT_VERSION}"
  ORLENA_INSTALL_DATADIR="${WEB_DATADIR}")

add_executable(orlena src/shell/main.cpp)
target_compile_options(orlena PRIVATE ${WEB_FLAGS})
set(WEB_PACK)
foreach(d maps graphics sound lang)
  list(APPEND WEB_PACK "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/${d}@${WEB_DATADIR}/${d}")
endforeach()
set(WEB_LIBS -L${ORLENA_WEB_PREFIX}/lib -lsndfile -lFLAC -lvorbisenc -lvorbis -lopus -logg
  -lpng16 -lz -lopenal)
# The game's loop blocks and sleeps in SDL_Delay: Asyncify turns each sleep into a return
# to the browser.
set(WEB_LINK ${WEB_FLAGS} -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=1)
target_link_libraries(orlena PRIVATE orlenacore ${WEB_LIBS} -lidbfs.js)
target_link_options(orlena PRIVATE ${WEB_LINK}
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  ${WEB_PACK} "SHELL:--exclude-file *save.dat*")

# The frame benchmark in the browser, built only when asked for (tools/web/bench.sh): it reads
# data/ from its working folder, the root of the file system.
add_executable(framebench EXCLUDE_FROM_ALL tools/framebench/framebench.cpp)
target_include_directories(framebench PRIVATE tools tools/common)
target_compile_options(framebench PRIVATE ${WEB_FLAGS})
target_link_libraries(framebench PRIVATE orlenacore ${WEB_LIBS})
target_link_options(framebench PRIVATE ${WEB_LINK}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/maps@/data/maps"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/graphics@/data/graphics")
# The story played to its end by the bot, built only when asked for (tools/web/test.sh):
# it reads data/ from the root of the file system and plays in a folder under /tmp. The sounds
# are packed too, so it loads what the native one loads.
add_executable(storyplay EXCLUDE_FROM_ALL tools/storyplay/storyplay.cpp)
target_include_directories(storyplay PRIVATE tools/common)
target_compile_options(storyplay PRIVATE ${WEB_FLAGS})
target_compile_definitions(storyplay PRIVATE ORLENA_BUILD_DIR="/tmp")
target_link_libraries(storyplay PRIVATE orlenacore ${WEB_LIBS})
set(STORY_PACK)
foreach(d maps graphics sound lang)
  list(APPEND STORY_PACK "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/${d}@/data/${d}")
endforeach()
target_link_options(storyplay PRIVATE ${WEB_LINK} ${STORY_PACK})
# The page and its script beside the game.
foreach(f index.html page.js bench.html storyplay.html)
  configure_file(${CMAKE_SOURCE_DIR}/tools/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()
