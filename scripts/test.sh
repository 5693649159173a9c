#!/usr/bin/env bash
# Sets up, builds and runs every test, headless, under a comma-decimal and a dot-decimal locale;
# then runs them all again under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the
# fee library for a while (FUZZ_SECONDS, 60 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# The comma-decimal locale the tests switch to.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i ru_RU -c -f UTF-8 -A /usr/share/locale/locale.alias ru_RU.UTF-8
fi
jobs=$(nproc)

echo "== Tests"
build="$root/build-tests"
cmake -S "$root" -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs")

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -DBUILD_TESTING=ON -DZORVEK_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$jobs"
(cd "$asan" && ctest --output-on-failure -j "$jobs")

echo "== Fuzzing the fee library"
fuzz="$root/build-fuzz"
cmake -S "$root/fuzz" -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$fuzz" -j "$jobs"
# New inputs go to the build folder; the committed seeds stay as they are. The comma-decimal
# locale shows that the library reads no number through the locale.
mkdir -p "$fuzz/corpus"
LC_ALL=ru_RU.UTF-8 "$fuzz/fuzz_fee" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 -timeout=10 \
    -artifact_prefix="$fuzz/" -print_final_stats=1 "$fuzz/corpus" "$root/fuzz/corpus"
