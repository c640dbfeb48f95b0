#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for a while.
#   FUZZ_SECONDS  seconds per target (default 60)
#   FUZZ_JOBS     parallel fuzzing processes per target (default 1)
#   FUZZ_MAX_LEN  largest input in bytes (default 8192)
#   FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 10; raise it on
#                 a machine busy with other work, where a starved worker looks hung)
#   FUZZ_TARGETS  the targets to run (default: all)
# New inputs are kept in build-fuzz/corpus/<target> (the seeds in tests/fuzz/corpus are read,
# never written); a crash is written to build-fuzz/crashes/<target>/ and ends the run with an
# error: copy it into tests/fuzz/regressions/<target>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
max_len=${FUZZ_MAX_LEN:-8192}
timeout=${FUZZ_TIMEOUT:-10}
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DFOGTALK_FUZZ=ON \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
targets=(${FUZZ_TARGETS:-save_loader_fuzz envelope_fuzz content_records_fuzz template_fuzz story_parser_fuzz})
if ! cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" -- -k 0; then
  echo "some fuzz targets did not build; the others run" >&2
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  binary=$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "== $name: not built"
    status=1
    continue
  fi
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  for dir in "tests/fuzz/corpus/$name" "tests/fuzz/regressions/$name"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  dict=()
  case "$name" in
    story_parser) dict=(-dict=tests/fuzz/dict/story.dict) ;;
    *) dict=(-dict=tests/fuzz/dict/json.dict) ;;
  esac
  echo "== $name: ${seconds}s"
  if ! "$binary" "$corpus" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -jobs="$jobs" -workers="$jobs" -artifact_prefix="$crashes/" -print_final_stats=1 \
      -timeout="$timeout" -rss_limit_mb=4096 2>&1 | tee "$build/$name.log" | grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)"; then
    :
  fi
  # With several jobs each worker logs to fuzz-N.log here; keep them with the target.
  runs=0
  for log in fuzz-*.log; do
    [ -f "$log" ] || continue
    last=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    runs=$((runs + ${last:-0}))
    mv "$log" "$build/$name-$log"
  done
  [ "$runs" -gt 0 ] && echo "$name: $runs executions"
  if ls "$crashes"/* >/dev/null 2>&1; then
    echo "$name: crash inputs in $crashes"
    status=1
  fi
done
exit $status
