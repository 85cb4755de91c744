# The browser build (emcmake, see tools/web.sh): the game alone, on the page's canvas through
# Emscripten's html5.h and on its OpenAL, with libpng and libsndfile built for the web into
# ORLENA_WEB_PREFIX. No tests or tools.
set(ORLENA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
  "Where tools/web/deps.sh put the libraries built for the web")
# The data is packed at the installed place, so the save goes to the user's folder, which the
# page keeps in the browser's storage.
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
set(WEB_DATADIR /usr/share/games/orlena)
set(WEB_FLAGS -O2)
# The canvas takes its pixels' bytes red first: the drawing writes them so.
set(WEB_DEFINES ORLENA_CANVAS_RGBA)
# The renderer's SSE2 passes (and the doubling's) as WebAssembly SIMD, through Emscripten's
# SSE2 headers; they draw the reference's pixels (tools/web/oracle.sh) and are faster
# (tools/web/bench.sh). Off builds the plain scalar passes, for every browser without SIMD.
option(ORLENA_WEB_WASM_SIMD "Build the SSE2 passes as WebAssembly SIMD" ON)
if(ORLENA_WEB_WASM_SIMD)
  list(APPEND WEB_FLAGS -msimd128 -msse2)
endif()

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
target_compile_definitions(orlenacore PRIVATE ${WEB_DEFINES})
target_include_directories(orlenacore PUBLIC src PRIVATE ${ORLENA_WEB_PREFIX}/include)
target_compile_options(orlenacore PRIVATE ${WEB_FLAGS})
target_link_libraries(orlenacore PUBLIC soundlib)
target_compile_definitions(orlenacore PRIVATE ORLENA_VERSION="${PROJECT_VERSION}"
  ORLENA_INSTALL_DATADIR="${WEB_DATADIR}")

add_executable(orlena src/shell/main.cpp)
target_compile_options(orlena PRIVATE ${WEB_FLAGS})
# What the title needs comes in the package loaded before the game starts: maps, pictures, words
# and the sounds made at start-up. The rest of the sound (10.4 of its 10.7 MB: the music, the
# door and the bookcase) streams in after it, one file at a time in the order the story plays
# it (late.json), while the intro and title show.
set(WEB_FIRST_SOUNDS ambientscream.ogg clocktick.ogg steps1.ogg steps2.ogg)
set(WEB_LATE_ORDER 0 2 1 dooropen.wav 3 4 5 6 13 14 7 caseopen.wav 9 10 34 15 17 19 scream 18 29 22 26 28 33
  41 25 35 39 38 43)
set(WEB_PACK)
foreach(d maps graphics lang)
  list(APPEND WEB_PACK "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/${d}@${WEB_DATADIR}/${d}")
endforeach()
foreach(f ${WEB_FIRST_SOUNDS})
  list(APPEND WEB_PACK "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/sound/${f}@${WEB_DATADIR}/sound/${f}")
endforeach()
file(GLOB WEB_SOUNDS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data/sound ${CMAKE_SOURCE_DIR}/data/sound/*)
list(SORT WEB_SOUNDS COMPARE NATURAL)
set(WEB_LATE)
foreach(n ${WEB_LATE_ORDER})
  if(n MATCHES "\\.")
    list(APPEND WEB_LATE ${n})
  else()
    list(APPEND WEB_LATE ${n}.ogg)
  endif()
endforeach()
list(APPEND WEB_LATE ${WEB_SOUNDS})  # a sound the order leaves out comes after, by name
list(REMOVE_DUPLICATES WEB_LATE)
list(REMOVE_ITEM WEB_LATE ${WEB_FIRST_SOUNDS})
set(WEB_LATE_JSON "")
foreach(f ${WEB_LATE})
  file(SIZE ${CMAKE_SOURCE_DIR}/data/sound/${f} size)
  configure_file(${CMAKE_SOURCE_DIR}/data/sound/${f} ${CMAKE_BINARY_DIR}/sound/${f} COPYONLY)
  string(APPEND WEB_LATE_JSON "${WEB_LATE_JSON_SEP}\n  {\"name\": \"sound/${f}\", \"size\": ${size}}")
  set(WEB_LATE_JSON_SEP ",")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/late.json.new
  "{\"dir\": \"${WEB_DATADIR}\", \"files\": [${WEB_LATE_JSON}\n]}\n")
configure_file(${CMAKE_BINARY_DIR}/late.json.new ${CMAKE_BINARY_DIR}/late.json COPYONLY)
set(WEB_LIBS -L${ORLENA_WEB_PREFIX}/lib -lsndfile -lFLAC -lvorbisenc -lvorbis -lopus -logg
  -lpng16 -lz -lopenal)
# The game's loop blocks and sleeps in the page's sleep (sleep.js): Asyncify turns each sleep
# into a return to the browser.
set(WEB_ASYNC -sASYNCIFY "-sASYNCIFY_IMPORTS=['orlena_sleep']" -sASYNCIFY_STACK_SIZE=65536
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tools/web/sleep.js")
set(WEB_LINK ${WEB_FLAGS} ${WEB_ASYNC} -sALLOW_MEMORY_GROWTH=1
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
# The page, its script, its offline worker and manifest beside the game, with the desktop's
# icons for the tab and the installed app.
foreach(f index.html page.js sw.js manifest.webmanifest bench.html storyplay.html)
  configure_file(${CMAKE_SOURCE_DIR}/tools/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/dist/icons/32x32/orlena.png ${CMAKE_BINARY_DIR}/favicon.png COPYONLY)
foreach(size 48 128 256)
  configure_file(${CMAKE_SOURCE_DIR}/dist/icons/${size}x${size}/orlena.png
    ${CMAKE_BINARY_DIR}/icon-${size}.png COPYONLY)
endforeach()
# A change to the page's sleep links the programs again.
foreach(t orlena framebench storyplay)
  set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/sleep.js)
endforeach()
# The renderer against its plain reference, as the browser build compiles it, run by node on
# the repository itself (tools/web/oracle.sh): the passes' WebAssembly must draw every pixel
# the reference draws.
set(GTEST_DIR /usr/src/googletest/googletest)
add_executable(test_render_oracle EXCLUDE_FROM_ALL tests/test_render_oracle.cpp tests/testutil.cpp
  ${GTEST_DIR}/src/gtest-all.cc ${GTEST_DIR}/src/gtest_main.cc)
target_include_directories(test_render_oracle PRIVATE tests tools/common ${GTEST_DIR}/include
  ${GTEST_DIR})
target_compile_options(test_render_oracle PRIVATE ${WEB_FLAGS})
target_compile_definitions(test_render_oracle PRIVATE ORLENA_BUILD_DIR="${CMAKE_BINARY_DIR}"
  ORLENA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(test_render_oracle PRIVATE orlenacore ${WEB_LIBS})
target_link_options(test_render_oracle PRIVATE ${WEB_FLAGS} -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=1 ${WEB_ASYNC}
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tools/web/nodefsync.js")
