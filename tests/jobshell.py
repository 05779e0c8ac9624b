"""A job-control shell in miniature: runs argv as the foreground job of the
terminal on standard input; when the job stops, takes the terminal back for
half a second (as a user at the prompt would), then continues the job in the
foreground (as 'fg' would).  Ends with the job's exit code."""
import os
import signal
import sys
import time

signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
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
        os.tcsetpgrp(0, pid)
        os.kill(pid, signal.SIGCONT)
        continue
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
    sys.exit(os.WEXITSTATUS(status))
