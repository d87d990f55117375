#!/usr/bin/env bash
# Makes the sound files of the decoder tables with sox, oggenc, vorbiscomment
# and ffmpeg, as a user's own tools would, and a manifest that says what
# went into each:
#   NAME <tab> KIND <tab> RATE <tab> CHANNELS <tab> LEFT HZ <tab> RIGHT HZ <tab> SECONDS <tab> PEAK <tab> PROBLEM
# KIND is sample (a WAVE file) or music (Ogg Vorbis). Left-hand channels hold a
# sine of LEFT HZ, right-hand ones a sine of RIGHT HZ, centre and
# low-frequency channels silence; PEAK is the amplitude expected after the
# fold to stereo, as a fraction of full scale. PROBLEM, for a file that must
# not play, is what the decoder is to say.
#   make_sound_files.sh FOLDER
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
rows=()
seconds=0.5
half=0.50119  # -6 dB

# The sines for a channel count, in WAVE speaker order.
remix_for() {
  case $1 in
    1) echo "remix 1" ;;
    2) echo "" ;;
    3) echo "remix 1 2 0" ;;              # front left, right, centre
    4) echo "remix 1 2 1 2" ;;            # quad
    5) echo "remix 1 2 0 1 2" ;;          # 5.0
    6) echo "remix 1 2 0 0 1 2" ;;        # 5.1
    8) echo "remix 1 2 0 0 1 2 1 2" ;;    # 7.1
  esac
}

# wave NAME RATE CHANNELS PEAK GAIN sox-output-options...
wave() {
  local name=$1 rate=$2 channels=$3 peak=$4 gain=$5
  shift 5
  # The remix words are split on purpose.
  # shellcheck disable=SC2046
  sox -V1 -D -n -r "$rate" -c 2 -b 32 -e signed-integer -t wav - synth "$seconds" sine 440 sine 660 gain "$gain" |
    sox -V1 -D -t wav - -r "$rate" -c "$channels" "$@" "$name" $(remix_for "$channels")
  local right=660
  [ "$channels" -eq 1 ] && right=440
  rows+=("$name	sample	$rate	$channels	440	$right	$seconds	$peak	")
}

# unplayable NAME PROBLEM sox-output-options...
unplayable() {
  local name=$1 problem=$2
  shift 2
  sox -V1 -D -n -r 8000 -c 1 "$@" "$name" synth "$seconds" sine 440 gain -6
  rows+=("$name	sample	8000	1	440	440	$seconds	0	$problem")
}

# ogg NAME RATE CHANNELS PEAK GAIN [TAGFILE] [PROBLEM]
ogg() {
  local name=$1 rate=$2 channels=$3 peak=$4 gain=$5 tags=${6:-} problem=${7:-}
  # shellcheck disable=SC2046
  sox -V1 -D -n -r "$rate" -c 2 -b 16 -t wav - synth "$seconds" sine 440 sine 660 gain "$gain" |
    sox -V1 -D -t wav - -c "$channels" -b 16 "$name.wav" $(remix_for "$channels")
  oggenc -Q --serial "$((${#rows[@]} + 1))" -o "$name" "$name.wav"
  rm -f "$name.wav"
  if [ -n "$tags" ]; then
    vorbiscomment -w -c "$tags" "$name" "$name.tagged" && mv "$name.tagged" "$name"
  fi
  local right=660
  [ "$channels" -eq 1 ] && right=440
  rows+=("$name	music	$rate	$channels	440	$right	$seconds	$peak	$problem")
}

# Level samples: rates that divide 44100 and rates that do not, both sides of it.
wave pcm16_8000_mono.wav 8000 1 $half -6 -b 16
wave pcm8_11025_mono.wav 11025 1 $half -6 -b 8
wave pcm16_16000_mono.wav 16000 1 $half -6 -b 16
wave pcm8_22050_stereo.wav 22050 2 $half -6 -b 8
wave pcm16_22050_stereo.wav 22050 2 $half -6 -b 16
wave pcm16_24000_mono.wav 24000 1 $half -6 -b 16
wave pcm16_32000_stereo.wav 32000 2 $half -6 -b 16
wave pcm16_44100_stereo.wav 44100 2 $half -6 -b 16
wave pcm16_48000_stereo.wav 48000 2 $half -6 -b 16
wave pcm16_96000_mono.wav 96000 1 $half -6 -b 16
# Bit depths: sox writes WAVE_FORMAT_EXTENSIBLE beyond 16 bits, wavpcm a plain header.
wave pcm24_48000_stereo.wav 48000 2 $half -6 -b 24
wave pcm24_44100_mono_plain.wav 44100 1 $half -6 -t wavpcm -b 24
wave pcm32_44100_stereo.wav 44100 2 $half -6 -b 32
wave float32_32000_mono.wav 32000 1 $half -6 -e floating-point -b 32
wave float32_44100_stereo.wav 44100 2 $half -6 -e floating-point -b 32
wave float64_22050_mono.wav 22050 1 $half -6 -e floating-point -b 64
# More channels than two, folded to stereo.
wave pcm16_44100_3ch.wav 44100 3 0.2936 -6 -b 16
wave pcm16_22050_quad_plain.wav 22050 4 $half -6 -t wavpcm -b 16
wave pcm16_22050_quad.wav 22050 4 $half -6 -b 16
wave pcm24_48000_5.1.wav 48000 6 0.3703 -6 -b 24
wave float32_48000_5.1.wav 48000 6 0.3703 -6 -e floating-point -b 32
wave pcm16_44100_7.1.wav 44100 8 0.4056 -6 -b 16
# Formats that stay unsupported.
unplayable ima_adpcm.wav "IMA ADPCM (format 0x0011) is not supported" -e ima-adpcm
unplayable ms_adpcm.wav "Microsoft ADPCM (format 0x0002) is not supported" -e ms-adpcm
unplayable a_law.wav "A-law (format 0x0006) is not supported" -e a-law
unplayable mu_law.wav "mu-law (format 0x0007) is not supported" -e u-law
unplayable gsm.wav "GSM 6.10 (format 0x0031) is not supported" -e gsm-full-rate

# Music: rates, channel counts and tag sizes. Music of more than two
# channels goes through the same fold as WAVE files, to the same levels.
ogg music_44100_stereo.ogg 44100 2 $half -6
ogg music_22050_stereo.ogg 22050 2 $half -6
ogg music_32000_mono.ogg 32000 1 $half -6
ogg music_48000_stereo.ogg 48000 2 $half -6
ogg music_96000_stereo.ogg 96000 2 $half -6
ogg music_8000_mono.ogg 8000 1 $half -6
ogg music_48000_quad.ogg 48000 4 $half -6
ogg music_44100_5.0.ogg 44100 5 0.3703 -6
ogg music_48000_5.1.ogg 48000 6 0.3703 -6
# Cover art in a tag, and tag counts on both sides of what a fixed arena held.
{ printf 'METADATA_BLOCK_PICTURE='; head -c 1048576 /dev/zero | tr '\0' 'A'; printf '\n'; } > cover.txt
ogg music_cover_1mb.ogg 44100 2 $half -6 cover.txt
yes 'T=1' | head -n 32765 > many.txt || true
ogg music_32765_tags.ogg 44100 2 $half -6 many.txt
yes 'T=1' | head -n 40000 > more.txt || true
ogg music_40000_tags.ogg 44100 2 $half -6 more.txt
rm -f cover.txt many.txt more.txt
# An ID3 tag before the first page: a 10-byte header, 4000 bytes of body.
{ printf 'ID3\x04\x00\x00\x00\x00\x1f\x20'; head -c 4000 /dev/zero; cat music_44100_stereo.ogg; } > music_id3.ogg
rows+=("music_id3.ogg	music	44100	2	440	660	$seconds	$half	")

# Two chained streams of different rates and channel counts, one after the other.
cat music_48000_stereo.ogg music_32000_mono.ogg > music_chained.ogg

# Files for the quality table (sound_quality_test.cpp), made with ffmpeg and
# sox, and a manifest of what is in each:
#   NAME <tab> CASE <tab> RATE <tab> TONES <tab> AMPLITUDE
# TONES are HZ:SPEAKER pairs for every channel in file order (a sweep gives
# its start and end as FROM-TO), AMPLITUDE the fraction of full scale of
# each tone.
quality=()
tone() {  # tone NAME CASE RATE HZ: one 16-bit channel, by ffmpeg
  ffmpeg -nostdin -y -v error -f lavfi -i "aevalsrc=0.5*sin(2*PI*$4*t):s=$3:d=1" -c:a pcm_s16le "$1"
  quality+=("$1	$2	$3	$4:FC	0.5")
}
surround() {  # surround NAME LAYOUT CODEC HZ:SPEAKER...: a tone per speaker, by ffmpeg
  local name=$1 layout=$2 codec=$3 exprs="" tones=""
  shift 3
  for t in "$@"; do
    exprs+="${exprs:+|}0.5*sin(2*PI*${t%%:*}*t)"
    tones+="${tones:+,}$t"
  done
  ffmpeg -nostdin -y -v error -f lavfi -i "aevalsrc=exprs=$exprs:s=48000:d=1:c=$layout" -c:a "$codec" "$name"
  quality+=("$name	surround	48000	$tones	0.5")
}
for hz in 1000 10000 15000 18000 20000; do tone "tone_48000_$hz.wav" tone 48000 "$hz"; done
sox -V1 -D -n -r 48000 -b 16 -c 1 sweep_48000.wav synth 4 sine 20:23900 gain -6.02  # linear
quality+=("sweep_48000.wav	sweep	48000	20-23900:FC	0.5")
tone above_88200.wav above 88200 30000
tone above_96000.wav above 96000 30000
# WAVE music at rates that divide 44100 is filtered as well.
sox -V1 -D -n -r 22050 -b 16 -c 1 music_tone_22050.wav synth 1 sine 1000 gain -6.02
quality+=("music_tone_22050.wav	music	22050	1000:FC	0.5")
sox -V1 -D -n -r 11025 -b 16 -c 1 music_tone_11025.wav synth 1 sine 1000 gain -6.02
quality+=("music_tone_11025.wav	music	11025	1000:FC	0.5")
# 8-bit silence (every byte 128), by sox and by ffmpeg.
sox -V1 -D -n -r 22050 -b 8 -c 1 silence8_sox.wav trim 0 0.5
quality+=("silence8_sox.wav	silence	22050	0:FC	0")
ffmpeg -nostdin -y -v error -f lavfi -i "anullsrc=r=11025:cl=stereo" -t 0.5 -c:a pcm_u8 silence8_ffmpeg.wav
quality+=("silence8_ffmpeg.wav	silence	11025	0:FL,0:FR	0")
# 5.1 and 7.1 with a tone per speaker, as Vorbis (ffmpeg writes Vorbis's
# own channel order) and as WAVE (an extensible header with its speaker mask).
six=(300:FL 500:FR 700:FC 90:LFE 1100:BL 1300:BR)
eight=("${six[@]}" 1700:SL 1900:SR)
surround surround_5.1.ogg 5.1 libvorbis "${six[@]}"
surround surround_7.1.ogg 7.1 libvorbis "${eight[@]}"
surround surround_5.1.wav 5.1 pcm_s16le "${six[@]}"
surround surround_7.1.wav 7.1 pcm_s16le "${eight[@]}"
printf '%s\n' "${quality[@]}" > quality.txt

printf '%s\n' "${rows[@]}" > manifest.tmp
mv manifest.tmp manifest.txt
