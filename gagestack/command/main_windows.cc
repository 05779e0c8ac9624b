// The command's entry point on Windows.  The narrow arguments Windows gives
// main() are in the system's code page, where an angle's degree sign
// (12°30') is a byte no UTF-8 reader knows; the wide ones are the text the
// user typed, and are handed on as UTF-8, as on other systems.
#include <windows.h>

#include <string>
#include <vector>

namespace gagestack {
int command_main(int argc, char** argv);
}

int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string a(n > 0 ? static_cast<std::size_t>(n) : 1u, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, a.data(), n, nullptr, nullptr);
    a.resize(a.size() - 1);  // the terminating NUL
    args.push_back(std::move(a));
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return gagestack::command_main(argc, argv.data());
}
