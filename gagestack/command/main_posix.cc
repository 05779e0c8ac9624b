// The command's entry point on POSIX systems: the arguments are the bytes
// the shell passed, UTF-8 on any system set up for it.
namespace gagestack {
int command_main(int argc, char** argv);
}

int main(int argc, char** argv) { return gagestack::command_main(argc, argv); }
