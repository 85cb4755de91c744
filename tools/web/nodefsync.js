// For programs run by node on the real files (NODERAWFS): Emscripten's fsync there looks for
// a mount that such files do not have and throws, so a save's fsync does nothing instead.
mergeInto(LibraryManager.library, {
  fd_sync: function (fd) { return 0; },
});
