#!/usr/bin/env bash
# Makes the recognition fixtures in OUTPUT_FOLDER from the phrase list:
# flite's "slt" voice, resampled to the recogniser's 16 kHz mono 16-bit,
# with silence around each phrase as a speaker leaves it.
#   NAME.wav    one phrase (good_morning, thank_you)
#   two_phrases.wav     "good morning", then "thank you very much"
#   good_day_senior.wav "good day, senior", for the model of accented_model/
#   phrase_set.wav      every phrase of phrases.txt in a row
#   speech_20s.wav      the first phrases of phrases.txt that fit in 20 s,
#                       then silence up to 20 s
#   speech_20s.txt      for each of those: the second its speech ends, the phrase
#   quiet_menu.wav      flite's "kal16" saying "open the main menu" 30 dB
#                       below full level, as a quiet microphone hears it
#   librivox.wav        the five read sentences of pocketsphinx-testdata,
#                       each followed by 1 s of silence (transcript beside them)
#   cards.wav           the five "cards" recordings of pocketsphinx-testdata,
#                       each followed by 1 s of silence
#   sentence_then_go_forward.wav  the first read sentence, then "go forward
#                       ten meters" (goforward.raw of pocketsphinx-testdata)
set -euo pipefail
# sox dithers whatever it resamples or changes in level, and the null
# input of the pauses, with a new random seed on each run: without -R
# every build had other fixtures, and a quiet phrase or a grammar that
# decodes right on one dither can lose a word on the next.
sox() { command sox -R "$@"; }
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
speak "good day, senior" "$out/good_day_senior.wav"
flite -voice kal16 -t "open the main menu" -o "$work/raw.wav"
sox "$work/raw.wav" -r 16000 -c 1 -b 16 "$out/quiet_menu.wav" gain -30 pad 0.3 1.0

# Recordings of people, one after another with a pause between them.
testdata=/usr/share/pocketsphinx/test/data
sox -n -r 16000 -c 1 -b 16 "$work/pause.wav" trim 0 1.0
one_after_another() {  # FOLDER FILEIDS OUTPUT
    local parts=()
    while IFS= read -r id; do parts+=("$1/$id.wav" "$work/pause.wav"); done <"$2"
    sox "${parts[@]}" "$3"
}
one_after_another "$testdata/librivox" "$testdata/librivox/fileids" "$out/librivox.wav"
one_after_another "$testdata/cards" "$testdata/cards/cards.fileids" "$out/cards.wav"
sox "$testdata/librivox/$(head -n 1 "$testdata/librivox/fileids").wav" \
    -t raw -r 16000 -e signed -b 16 -c 1 "$testdata/goforward.raw" "$work/pause.wav" \
    "$out/sentence_then_go_forward.wav"

set_parts=()
n=0
while IFS= read -r phrase; do
    [[ -n "$phrase" ]] || continue
    n=$((n + 1))
    speak "$phrase" "$work/set_$n.wav"
    set_parts+=("$work/set_$n.wav")
done <"$phrases"
sox "${set_parts[@]}" "$out/phrase_set.wav"

# The end of a phrase's speech: its length without the quiet end (the pad
# and flite's own trailing silence).
speech_end() {
    sox "$1" -n reverse silence 1 0.01 1% reverse stat 2>&1 | awk '/Length/ {print $3}'
}

: >"$out/speech_20s.txt"
start=0
parts=()
n=0
while IFS= read -r phrase; do
    [[ -n "$phrase" ]] || continue
    n=$((n + 1))
    length=$(soxi -D "$work/set_$n.wav")
    if awk -v s="$start" -v l="$length" 'BEGIN { exit !(s + l > 20) }'; then break; fi
    end=$(speech_end "$work/set_$n.wav")
    awk -v s="$start" -v e="$end" -v p="$phrase" 'BEGIN { printf "%.3f %s\n", s + e, p }' >>"$out/speech_20s.txt"
    start=$(awk -v s="$start" -v l="$length" 'BEGIN { print s + l }')
    parts+=("$work/set_$n.wav")
done <"$phrases"
sox "${parts[@]}" "$out/speech_20s.wav" pad 0 "$(awk -v s="$start" 'BEGIN { print 20 - s }')"
