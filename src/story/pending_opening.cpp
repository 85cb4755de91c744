// PLACEHOLDER until the chapter is written; its author deletes this file.
#include "story/script.h"
const Chapter openingstates = {nullptr, 0};
