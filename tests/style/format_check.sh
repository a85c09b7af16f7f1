#!/usr/bin/env bash
# Every C++ file of the project is formatted by the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/../.."
unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted by .clang-format (run clang-format -i):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
