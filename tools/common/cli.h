// The tools' command-line checks: --help shows the usage, an unknown option is refused.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// An argument is an option when it starts with '-' and is not a number such as -1.5.
inline bool isoption(const char* a) {
  return a[0] == '-' && a[1] != '\0' && !std::isdigit((unsigned char)a[1]) && a[1] != '.';
}

// Called first by every tool's main. Returns -1 to go on; otherwise the exit status:
// 0 after -h or --help (usage on stdout), 2 for an option not in `known` (usage on stderr).
inline int checkoptions(int argc, char** argv, const char* usage, std::initializer_list<const char*> known = {}) {
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
      std::printf("%s", usage);
      return 0;
    }
  }
  for (int i = 1; i < argc; i++) {
    if (!isoption(argv[i])) continue;
    bool ok = false;
    for (const char* k : known) ok = ok || !std::strcmp(argv[i], k);
    if (!ok) {
      std::fprintf(stderr, "unknown option %s\n%s", argv[i], usage);
      return 2;
    }
  }
  return -1;
}

// The usage on stderr and status 2, for a wrong number of arguments.
inline int badusage(const char* usage) {
  std::fprintf(stderr, "%s", usage);
  return 2;
}
