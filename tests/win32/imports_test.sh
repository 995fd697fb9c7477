#!/usr/bin/env bash
# The Windows program imports only DLLs that every Windows has, so that it
# runs from any folder with nothing beside it.
#   imports_test.sh OBJDUMP PROGRAM.exe
set -euo pipefail
readonly expected="GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll"
got=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ' | sed 's/ $//')
if [[ "$got" != "$expected" ]]; then
    echo "imports of $2: expected $expected, got $got" >&2
    exit 1
fi
echo "imports: $got"
