// PLACEHOLDER until the chapter is written; its author deletes this file.
#include "story/script.h"
const Chapter firstdaystates = {nullptr, 0};
