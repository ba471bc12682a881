#!/usr/bin/env python3
"""Bash completion for one of the programs, made from its --help, which the
program writes from its own option table: an option completes after "-",
anything else completes as a file name.

    completion.py PROGRAM > FILE
"""
import re
import subprocess
import sys

program = sys.argv[1]
help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
options = []
for line in help_text.splitlines():
    words = line.split()
    # An option's line starts with it; a line of option names alone lists
    # several (quarnel-sweep's quarnel-batch options).
    if not words or not re.fullmatch(r"--[a-z][a-z0-9-]*", words[0]):
        continue
    names = words if all(re.fullmatch(r"--[a-z][a-z0-9-]*", word) for word in words) else words[:1]
    options += [name for name in names if name not in options]

name = program.rsplit("/", 1)[-1]
function = "_" + name.replace("-", "_")
print(f"""# bash completion for {name}, made from its --help
{function}() {{
  local current=${{COMP_WORDS[COMP_CWORD]}}
  [[ $current == -* ]] && COMPREPLY=($(compgen -W "{' '.join(options)}" -- "$current"))
}}
complete -o default -F {function} {name}""")
