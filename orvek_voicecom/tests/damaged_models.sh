#!/usr/bin/env bash
# damaged_models.sh MODEL RUNNER SCRIPT: for each case of the table, a copy of
# the recogniser's model (links to MODEL's files) with one file damaged. The
# runner must run SCRIPT (silence.lua, not listening) to its end with
# INIT_VOICE 0 (SCRIPT checks it and prints "silence ok"), exit 0 (so no
# sanitizer report), and print on stderr one line alone, naming the model's
# folder and the damaged file.
set -uo pipefail
model=$1 runner=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

random_bytes() {  # the same bytes on every run
    perl -e 'srand(19); print map { chr int rand 256 } 1 .. 20000'
}

# case | damaged file (in the copy) | how
cases=(
    "mdef_three_lines|en-us/mdef|printf 'one\ntwo\nthree\n'"
    "mdef_random_bytes|en-us/mdef|random_bytes"
    "lm_cut_to_1MB|en-us.lm.bin|head -c 1000000 $model/en-us.lm.bin"
    "mdef_cut_to_10KB|en-us/mdef|head -c 10240 $model/en-us/mdef"
    "means_cut_to_1KB|en-us/means|head -c 1024 $model/en-us/means"
    # The library prints its settings, which name the language model, after reading this one.
    "feat_params_negative|en-us/feat.params|printf -- '-nfilt -5\n'"
)

failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r name file damage <<<"$row"
    folder=$work/$name
    mkdir -p "$folder/en-us"
    ln -s "$model"/en-us/* "$folder/en-us/"
    ln -s "$model/en-us.lm.bin" "$model/cmudict-en-us.dict" "$folder/"
    rm "$folder/$file"
    eval "$damage" >"$folder/$file"

    start=$(date +%s.%N)
    ORVEK_SPEECH_MODEL=$folder "$runner" "$script" 0 0 >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
    expected="speech: the recogniser's model in $folder cannot be loaded: $folder/$file: "
    problem=""
    if ((status != 0)); then
        problem="exit status $status"
    elif ! grep -qx "silence ok" "$work/$name.out"; then
        problem="the script did not go on to its end"
    elif [[ $(wc -l <"$work/$name.err") != 1 ]] || ! grep -aqF -- "$expected" "$work/$name.err"; then
        problem="stderr is not the one line \"$expected...\""
    fi
    if [[ -n "$problem" ]]; then
        echo "$name: FAILED: $problem (${seconds} s)"
        sed 's/^/  stdout: /' "$work/$name.out"
        sed 's/^/  stderr: /' "$work/$name.err" | head -n 40
        failed=1
    else
        echo "$name: ok (${seconds} s): $(grep -aF -- "$expected" "$work/$name.err")"
    fi
done
exit $failed
