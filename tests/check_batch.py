"""Runs one read-back checker over many cases in a single Python process.

Starting Python and importing its parsers costs more than checking a table,
so a test writes the files of all its cases first and hands the checker a
list of them:

    checker.py --batch LIST

Each line of LIST is a JSON array: the file the case's report goes to, then
the case's arguments exactly as they would stand on the command line. A
report holds what the check printed and, as its last line, "exit N" with the
status the check would have exited with on its own. A case whose arguments
are refused or whose check raises reports that (status 2 or 1) and the next
case still runs. The process itself exits 0 once every report is written.

Without --batch the checker checks one case from its own arguments.
"""

import contextlib
import io
import json
import sys
import traceback


def run(check, parser):
    """`check(args)` prints its findings and returns the exit status of one case."""
    if len(sys.argv) != 3 or sys.argv[1] != "--batch":
        return check(parser.parse_args())
    with open(sys.argv[2], encoding="utf-8") as cases:
        for line in cases:
            if not line.strip():
                continue
            report, *arguments = json.loads(line)
            output = io.StringIO()
            with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
                try:
                    status = check(parser.parse_args(arguments))
                except SystemExit as stop:  # argparse refusing the arguments
                    status = stop.code if isinstance(stop.code, int) else 2
                except Exception:
                    traceback.print_exc()
                    status = 1
            with open(report, "w", encoding="utf-8") as out:
                out.write(output.getvalue())
                out.write("exit %d\n" % status)
    return 0
