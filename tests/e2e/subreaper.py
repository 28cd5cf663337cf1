#!/usr/bin/env python3
"""Runs a program under a process that adopts whatever the program leaves running, detached
or not (a child subreaper, see prctl(2)), so that a check sees every process the program
started, however it started them.

Usage: subreaper.py RECORD PROGRAM [ARGUMENT...]

The program gets this process's standard input, output, errors and any other descriptor
passed on; this process then lets go of them itself, so that a pipe into which the program writes stays open only as long as the
program, or something it started, holds it. RECORD gets a line as each process ends:
"program STATUS" for the program, "left PID STATUS" for each process it left running. This
process ends once none of them is left; while it runs, its children are what the program left.
STATUS is the exit status, or minus the number of the signal that ended the process.
"""
import ctypes
import os
import sys

PR_SET_CHILD_SUBREAPER = 36


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    record, program = sys.argv[1], sys.argv[2:]
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("subreaper.py: cannot adopt orphans: "
                 + os.strerror(ctypes.get_errno()))
    with open(record, "a", buffering=1) as out:
        pid = os.posix_spawn(program[0], program, os.environ)
        # Whatever else the caller passed on went to the program too.
        os.closerange(3, out.fileno())
        os.closerange(out.fileno() + 1, os.sysconf("SC_OPEN_MAX"))
        nowhere = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(nowhere, fd)
        os.close(nowhere)
        while True:
            try:
                ended, status = os.wait()
            except ChildProcessError:
                return
            code = os.waitstatus_to_exitcode(status)
            if ended == pid:
                out.write(f"program {code}\n")
            else:
                out.write(f"left {ended} {code}\n")


if __name__ == "__main__":
    main()
