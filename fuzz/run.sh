#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer and runs each for SECONDS (default 12).
# A crash, a leak, an allocation over 256 MB or an input taking over a second fails the run.
# sh fuzz/run.sh [SECONDS]
set -e
cd "$(dirname "$0")/.."
secs=${1:-12}
build=$PWD/build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -DORLENA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets="map png save base64 sound settings replay"
cmake --build $build -j"$(nproc)" --target $(for t in $targets; do printf 'fuzz_%s ' $t; done)
sh fuzz/seeds.sh $build/seeds
# A small quarantine keeps AddressSanitizer's own memory from counting against the limit.
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in $targets; do
  mkdir -p $build/corpus/$t $build/artifacts
  echo "fuzz_$t: $secs s"
  $build/fuzz/fuzz_$t -max_total_time="$secs" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix=$build/artifacts/$t- $build/corpus/$t $build/seeds/$t \
    2>$build/fuzz_$t.log || { tail -n 60 $build/fuzz_$t.log; echo "fuzz_$t failed"; exit 1; }
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' $build/fuzz_$t.log | tr '\n' ' '
  echo
done
