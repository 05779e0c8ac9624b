"""A job-control shell in miniature: runs argv as the foreground job of the
terminal on standard input; when the job stops, takes the terminal back for
half a second (as a user at the prompt would), then continues the job in the
foreground (as 'fg' would).  Ends with the job's exit code.

With --bg first, a stopped job is continued in the background instead ('bg');
the shell then reads a line typed at its prompt (taking its time, as a busy
shell does), and gives the job the terminal without a signal ('fg' on a
running job)."""
import os
import signal
import sys
import time

bg = sys.argv[1] == "--bg"
argv = sys.argv[2:] if bg else sys.argv[1:]
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(argv[0], argv)
try:
    os.setpgid(pid, pid)
except OSError:
    pass
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.tcsetpgrp(0, os.getpgrp())
        os.write(1, b"[stopped]")
        time.sleep(0.5)
        if bg:
            os.kill(pid, signal.SIGCONT)
            os.write(1, b"[background]")
            time.sleep(0.5)
            os.read(0, 100)
            os.tcsetpgrp(0, pid)
            os.write(1, b"[foreground]")
        else:
            os.tcsetpgrp(0, pid)
            os.kill(pid, signal.SIGCONT)
        continue
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
    sys.exit(os.WEXITSTATUS(status))
