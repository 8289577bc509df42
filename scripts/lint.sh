#!/usr/bin/env bash
# The habits the build holds: every C++ source laid out as .clang-format says, .clang-tidy's checks
# clean over the program's sources (src/) with the build's compile database, in parallel, and
# commit subjects of at most 72 characters from the commit that made it a rule.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages
cd "$MERVANTO_ROOT"

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

echo "== clang-tidy"
mervanto_build # the compile database and the generated headers the checks read
log="$MERVANTO_BUILD/clang-tidy.log"
if ! run-clang-tidy -quiet -j "$(nproc)" -p "$MERVANTO_BUILD" "^$MERVANTO_ROOT/src/" >"$log" 2>&1; then
    grep -E "(warning|error):" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u
    echo "clang-tidy found the above (whole output: $log)"
    exit 1
fi

echo "== commit subjects"
# Commits made after the rule's, on any branch: older ones merged since keep their subjects.
rule=81e2385
if git cat-file -e "$rule^{commit}" 2>/dev/null; then
    long=$(git log --format=%s --since="$(git show -s --format=%cI "$rule")" "$rule..HEAD" | awk 'length > 72')
    if [ -n "$long" ]; then
        echo "commit subjects longer than 72 characters:"
        echo "$long"
        exit 1
    fi
else
    echo "history before $rule not here (a shallow clone): not checked"
fi
