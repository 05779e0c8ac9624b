// Test-only Windows program: runs a program with its standard input on a
// Windows pipe that already holds the bytes of a file, the write end closed,
// as `type FILE | PROGRAM` does on Windows.  (Wine's cmd passes such input
// through a file, and a pipe from the Unix side cannot be looked into, so
// the tests need a pipe made on the Windows side.)
//   pipe_feeder FILE PROGRAM [ARG...]
// Ends with the program's exit code; 99 when something could not be set up.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 99;
  std::string data;
  if (std::FILE* f = std::fopen(argv[1], "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
  } else {
    return 99;
  }
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &inherit, 65536)) return 99;
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  DWORD written = 0;
  if (!data.empty() && !WriteFile(write_end, data.data(), static_cast<DWORD>(data.size()), &written, nullptr))
    return 99;
  CloseHandle(write_end);

  std::string command;
  for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " \"" : "\"") + argv[i] + "\"";
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = read_end;
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child))
    return 99;
  CloseHandle(read_end);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 99;
  GetExitCodeProcess(child.hProcess, &code);
  return static_cast<int>(code);
}
