# cmake -DINPUT=FILE -DOUTPUT=FILE -P embed_text.cmake: writes FILE's text as
# one C string literal, to be #included where the string is needed.
file(READ ${INPUT} text)
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REPLACE "\n" "\\n\"\n\"" text "${text}")
file(WRITE ${OUTPUT}.tmp "/* Generated from ${INPUT}. */\n\"${text}\"\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
