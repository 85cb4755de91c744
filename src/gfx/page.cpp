// The page's side of the data that streams in, and of the window it does not give the game.
#include "gfx/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page (page.js) keeps the list of files still to come and fetches them in the story's order.
EM_JS(int, orlena_data_arriving, (const char* path), {
  return Module.dataArriving && Module.dataArriving(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(void, orlena_data_wanted, (const char* path), {
  if (Module.dataWanted) Module.dataWanted(UTF8ToString(path));
});
#endif

namespace gfx {

bool (*arrivinghook)(const std::string& path) = nullptr;

bool dataArriving(const std::string& path) {
  if (arrivinghook) return arrivinghook(path);
#ifdef __EMSCRIPTEN__
  return orlena_data_arriving(path.c_str()) != 0;
#else
  return false;
#endif
}

void waitForData(const std::string& path) {
  if (!dataArriving(path)) return;
#ifdef __EMSCRIPTEN__
  orlena_data_wanted(path.c_str());
  while (dataArriving(path)) emscripten_sleep(20);
#else
  while (dataArriving(path)) {}  // only a test's stand-in says so natively, and it comes round
#endif
}

bool ownWindow() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace gfx
