/*
 * Writes every frame record as one CSV row under a header. Each row has the frame index, then the
 * byte fields as integers, then the doubles, bins and candidate scores. The order in which
 * FramesCsv appends each field must match the column names in kHeader, since nothing ties the two
 * together.
 */
#include "cli/frames_csv.h"

#include <cstdio>

namespace pitchloom::cli {

namespace {

constexpr const char* kHeader =
    "frame,phase,rejectReason,voiced,levelByte,minLevelByte,maxLevelByte,onsetMark,midiNote,"
    "bendLsb,bendMsb,brightness,pitchHz,midiPitch,level,minLevel,maxLevel,meanLevel,"
    "noiseFloor512,noiseFloor2048,noiseFloor8192,bestScore,widePeakBin512,widePeak512,"
    "peakBin512,peakBin2048,peakBin8192,peak512,peak2048,peak8192,refinedPitch,pitchSpread";

void AppendInt(std::string& out, long long value) {
    out += ',';
    out += std::to_string(value);
}

// %.17g round-trips every double; -inf and nan print as "-inf" and "nan".
void AppendDouble(std::string& out, double value) {
    // 40 bytes hold the comma plus the longest %.17g output, which is about 24 characters.
    char text[40];
    std::snprintf(text, sizeof text, ",%.17g", value);
    out += text;
}

}  // namespace

std::string FramesCsv(IConversionEngine& engine) {
    std::string out = kHeader;
    // One header column per candidate, candidateScores0 up to kCandidateCount-1. The row loop
    // below walks r->candidateScores, so its length has to match.
    for (int k = 0; k < kCandidateCount; ++k) out += ",candidateScores" + std::to_string(k);
    out += '\n';
    const int count = engine.GetFrameCount();
    for (int f = 0; f < count; ++f) {
        const FrameRecord* r = engine.GetFrameRecord(f);
        // A missing record ends the output at that frame, keeping only the rows before it.
        if (!r) break;
        out += std::to_string(f);
        // Each byte is widened to long long by AppendInt, so it prints as a number and not as a
        // character.
        for (std::uint8_t b :
             {r->phase, r->rejectReason, r->voiced, r->levelByte, r->minLevelByte, r->maxLevelByte,
              r->onsetMark, r->midiNote, r->bendLsb, r->bendMsb, r->brightness}) {
            AppendInt(out, b);
        }
        for (double d : {r->pitchHz, r->midiPitch, r->level, r->minLevel, r->maxLevel, r->meanLevel,
                         r->noiseFloor512, r->noiseFloor2048, r->noiseFloor8192, r->bestScore}) {
            AppendDouble(out, d);
        }
        AppendInt(out, r->widePeakBin512);
        AppendDouble(out, r->widePeak512);
        AppendInt(out, r->peakBin512);
        AppendInt(out, r->peakBin2048);
        AppendInt(out, r->peakBin8192);
        for (double d : {r->peak512, r->peak2048, r->peak8192, r->refinedPitch, r->pitchSpread}) {
            AppendDouble(out, d);
        }
        for (double d : r->candidateScores) AppendDouble(out, d);
        out += '\n';
    }
    return out;
}

}  // namespace pitchloom::cli
