#!/usr/bin/env bash
# Makes the recognition fixtures in OUTPUT_FOLDER from the phrase list:
# flite's "slt" voice, resampled to the recogniser's 16 kHz mono 16-bit,
# with silence around each phrase as a speaker leaves it.
#   NAME.wav    one phrase (good_morning, thank_you)
#   two_phrases.wav     "good morning", then "thank you very much"
#   phrase_set.wav      every phrase of phrases.txt in a row
set -euo pipefail
phrases=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

speak() {  # TEXT FILE: the phrase with 0.3 s of silence before and 1 s after
    flite -voice slt -t "$1" -o "$work/raw.wav"
    sox "$work/raw.wav" -r 16000 -c 1 -b 16 "$2" pad 0.3 1.0
}

speak "good morning" "$out/good_morning.wav"
speak "thank you very much" "$work/thank_you.wav"
sox "$out/good_morning.wav" "$work/thank_you.wav" "$out/two_phrases.wav"

set_parts=()
n=0
while IFS= read -r phrase; do
    [[ -n "$phrase" ]] || continue
    n=$((n + 1))
    speak "$phrase" "$work/set_$n.wav"
    set_parts+=("$work/set_$n.wav")
done <"$phrases"
sox "${set_parts[@]}" "$out/phrase_set.wav"
