// The English texts of the string table, sorted by number for the lookup.
#include "job/string_table.h"

#include <algorithm>
#include <iterator>

// Lets Qt's lupdate collect every text below for translation; the library itself has no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace pitchloom {

namespace {

// One row of the table: a resource number paired with its English text; the lookup compares only
// id and reads text after a match.
struct StringEntry {
    // The number callers pass to StringText. The kStr constants in the header name these values,
    // so an id changed here must change there too, or the constant finds another text or an empty
    // one.
    int id;
    // Null-terminated English text, never null in the table. Each entry is a string literal or the
    // kMakerAddressText array, all with static storage duration, so StringText can hand the
    // pointer out without copying and it stays valid for the whole run.
    const char* text;
};

// Entries must stay in ascending id order, which the static_assert below enforces, because
// StringText finds them by binary search. Texts in QT_TRANSLATE_NOOP expand to the plain literal
// but are collected by lupdate under "StringTable", which must equal kStringTableContext or the
// GUI's translate call never finds them; unwrapped entries are never offered for translation. Each
// help topic id is its error text id plus 11, e.g. 57362 + 11 = 57373, which kErrorHelpTopicOffset
// depends on.
constexpr StringEntry kStrings[] = {
    {57344, QT_TRANSLATE_NOOP("StringTable", "Tonquill Pitchloom")},
    {57362, QT_TRANSLATE_NOOP("StringTable", "Unsupported wave format")},
    {57363, QT_TRANSLATE_NOOP("StringTable", "Cannot save")},
    {57364, QT_TRANSLATE_NOOP("StringTable", "This is not a wave file")},
    {57365, QT_TRANSLATE_NOOP("StringTable", "Cannot create temporary files")},
    {57366, QT_TRANSLATE_NOOP("StringTable", "Cannot read")},
    {57367, QT_TRANSLATE_NOOP("StringTable", "Cannot create frame buffer")},
    {57368, QT_TRANSLATE_NOOP("StringTable", "Memory allocation failure")},
    {57369, QT_TRANSLATE_NOOP("StringTable", "Memory lock failure")},
    {57373, "tqloom.chm::messages.html#ERRLNK_UNSUPPORTED"},
    {57374, "tqloom.chm::messages.html#ERRLNK_SAVE"},
    {57375, "tqloom.chm::messages.html#ERRLNK_NOTWAVE"},
    {57376, "tqloom.chm::messages.html#ERRLNK_TEMPFILE"},
    {57377, "tqloom.chm::messages.html#ERRLNK_READ"},
    {57378, "tqloom.chm::messages.html#ERRLNK_FRAMEQ"},
    {57379, "tqloom.chm::messages.html#ERRLNK_ALLOC"},
    {57380, "tqloom.chm::messages.html#ERRLNK_LOCK"},
    {57388, QT_TRANSLATE_NOOP("StringTable", "Waiting")},
    {57389, QT_TRANSLATE_NOOP("StringTable", "Converting")},
    {57390, QT_TRANSLATE_NOOP("StringTable", "Done")},
    {57391, QT_TRANSLATE_NOOP("StringTable", "Paused")},
    {57400, "tqloom.chm"},
    {57402, QT_TRANSLATE_NOOP("StringTable", "Tonquill Pitchloom Converting List")},
    {57406, QT_TRANSLATE_NOOP("StringTable", "Wave file")},
    {57407, QT_TRANSLATE_NOOP("StringTable", "Wave file path")},
    {57408, QT_TRANSLATE_NOOP("StringTable", "MIDI file")},
    {57409, QT_TRANSLATE_NOOP("StringTable", "Status")},
    {57410, QT_TRANSLATE_NOOP("StringTable", "Instrument")},
    {57411, QT_TRANSLATE_NOOP("StringTable", "MIDI file path")},
    {57415, QT_TRANSLATE_NOOP("StringTable", "Piano")},
    {57416, QT_TRANSLATE_NOOP("StringTable", "Chromatic Percussion")},
    {57417, QT_TRANSLATE_NOOP("StringTable", "Organ")},
    {57418, QT_TRANSLATE_NOOP("StringTable", "Guitar")},
    {57419, QT_TRANSLATE_NOOP("StringTable", "Bass")},
    {57420, QT_TRANSLATE_NOOP("StringTable", "Orchestra")},
    {57421, QT_TRANSLATE_NOOP("StringTable", "Ensemble")},
    {57422, QT_TRANSLATE_NOOP("StringTable", "Brass")},
    {57423, QT_TRANSLATE_NOOP("StringTable", "Reed")},
    {57424, QT_TRANSLATE_NOOP("StringTable", "Pipe")},
    {57425, QT_TRANSLATE_NOOP("StringTable", "Synth Lead")},
    {57426, QT_TRANSLATE_NOOP("StringTable", "Synth Pad")},
    {57427, QT_TRANSLATE_NOOP("StringTable", "Synth SFX")},
    {57428, QT_TRANSLATE_NOOP("StringTable", "Ethnic")},
    {57429, QT_TRANSLATE_NOOP("StringTable", "Percussive")},
    {57430, QT_TRANSLATE_NOOP("StringTable", "Sound Effects")},
    {57431, QT_TRANSLATE_NOOP("StringTable", "001 Acoustic Grand Piano")},
    {57432, QT_TRANSLATE_NOOP("StringTable", "002 Bright Acoustic Piano")},
    {57433, QT_TRANSLATE_NOOP("StringTable", "003 Electric Grand Piano")},
    {57434, QT_TRANSLATE_NOOP("StringTable", "004 Honky-tonk Piano")},
    {57435, QT_TRANSLATE_NOOP("StringTable", "005 Electric Piano 1")},
    {57436, QT_TRANSLATE_NOOP("StringTable", "006 Electric Piano 2")},
    {57437, QT_TRANSLATE_NOOP("StringTable", "007 Harpsichord")},
    {57438, QT_TRANSLATE_NOOP("StringTable", "008 Clavinet")},
    {57439, QT_TRANSLATE_NOOP("StringTable", "009 Celesta")},
    {57440, QT_TRANSLATE_NOOP("StringTable", "010 Glockenspiel")},
    {57441, QT_TRANSLATE_NOOP("StringTable", "011 Music Box")},
    {57442, QT_TRANSLATE_NOOP("StringTable", "012 Vibraphone")},
    {57443, QT_TRANSLATE_NOOP("StringTable", "013 Marimba")},
    {57444, QT_TRANSLATE_NOOP("StringTable", "014 Xylophone")},
    {57445, QT_TRANSLATE_NOOP("StringTable", "015 Tubular Bells")},
    {57446, QT_TRANSLATE_NOOP("StringTable", "016 Dulcimer")},
    {57447, QT_TRANSLATE_NOOP("StringTable", "017 Drawbar Organ")},
    {57448, QT_TRANSLATE_NOOP("StringTable", "018 Percussive Organ")},
    {57449, QT_TRANSLATE_NOOP("StringTable", "019 Rock Organ")},
    {57450, QT_TRANSLATE_NOOP("StringTable", "020 Church Organ")},
    {57451, QT_TRANSLATE_NOOP("StringTable", "021 Reed Organ")},
    {57452, QT_TRANSLATE_NOOP("StringTable", "022 Accordion")},
    {57453, QT_TRANSLATE_NOOP("StringTable", "023 Harmonica")},
    {57454, QT_TRANSLATE_NOOP("StringTable", "024 Tango Accordion")},
    {57455, QT_TRANSLATE_NOOP("StringTable", "025 Acoustic Guitar (nylon)")},
    {57456, QT_TRANSLATE_NOOP("StringTable", "026 Acoustic Guitar (steel)")},
    {57457, QT_TRANSLATE_NOOP("StringTable", "027 Electric Guitar (jazz)")},
    {57458, QT_TRANSLATE_NOOP("StringTable", "028 Electric Guitar (clean)")},
    {57459, QT_TRANSLATE_NOOP("StringTable", "029 Electric Guitar (muted)")},
    {57460, QT_TRANSLATE_NOOP("StringTable", "030 Overdriven Guitar")},
    {57461, QT_TRANSLATE_NOOP("StringTable", "031 Distortion Guitar")},
    {57462, QT_TRANSLATE_NOOP("StringTable", "032 Guitar Harmonics")},
    {57463, QT_TRANSLATE_NOOP("StringTable", "033 Acoustic Bass")},
    {57464, QT_TRANSLATE_NOOP("StringTable", "034 Electric Bass (finger)")},
    {57465, QT_TRANSLATE_NOOP("StringTable", "035 Electric Bass (pick)")},
    {57466, QT_TRANSLATE_NOOP("StringTable", "036 Fretless Bass")},
    {57467, QT_TRANSLATE_NOOP("StringTable", "037 Slap Bass 1")},
    {57468, QT_TRANSLATE_NOOP("StringTable", "038 Slap Bass 2")},
    {57469, QT_TRANSLATE_NOOP("StringTable", "039 Synth Bass 1")},
    {57470, QT_TRANSLATE_NOOP("StringTable", "040 Synth Bass 2")},
    {57471, QT_TRANSLATE_NOOP("StringTable", "041 Violin")},
    {57472, QT_TRANSLATE_NOOP("StringTable", "042 Viola")},
    {57473, QT_TRANSLATE_NOOP("StringTable", "043 Cello")},
    {57474, QT_TRANSLATE_NOOP("StringTable", "044 Contrabass")},
    {57475, QT_TRANSLATE_NOOP("StringTable", "045 Tremolo Strings")},
    {57476, QT_TRANSLATE_NOOP("StringTable", "046 Pizzicato Strings")},
    {57477, QT_TRANSLATE_NOOP("StringTable", "047 Orchestral Harp")},
    {57478, QT_TRANSLATE_NOOP("StringTable", "048 Timpani")},
    {57479, QT_TRANSLATE_NOOP("StringTable", "049 String Ensemble 1")},
    {57480, QT_TRANSLATE_NOOP("StringTable", "050 String Ensemble 2")},
    {57481, QT_TRANSLATE_NOOP("StringTable", "051 Synth Strings 1")},
    {57482, QT_TRANSLATE_NOOP("StringTable", "052 Synth Strings 2")},
    {57483, QT_TRANSLATE_NOOP("StringTable", "053 Choir Aahs")},
    {57484, QT_TRANSLATE_NOOP("StringTable", "054 Voice Oohs")},
    {57485, QT_TRANSLATE_NOOP("StringTable", "055 Synth Voice")},
    {57486, QT_TRANSLATE_NOOP("StringTable", "056 Orchestra Hit")},
    {57487, QT_TRANSLATE_NOOP("StringTable", "057 Trumpet")},
    {57488, QT_TRANSLATE_NOOP("StringTable", "058 Trombone")},
    {57489, QT_TRANSLATE_NOOP("StringTable", "059 Tuba")},
    {57490, QT_TRANSLATE_NOOP("StringTable", "060 Muted Trumpet")},
    {57491, QT_TRANSLATE_NOOP("StringTable", "061 French Horn")},
    {57492, QT_TRANSLATE_NOOP("StringTable", "062 Brass Section")},
    {57493, QT_TRANSLATE_NOOP("StringTable", "063 Synth Brass 1")},
    {57494, QT_TRANSLATE_NOOP("StringTable", "064 Synth Brass 2")},
    {57495, QT_TRANSLATE_NOOP("StringTable", "065 Soprano Sax")},
    {57496, QT_TRANSLATE_NOOP("StringTable", "066 Alto Sax")},
    {57497, QT_TRANSLATE_NOOP("StringTable", "067 Tenor Sax")},
    {57498, QT_TRANSLATE_NOOP("StringTable", "068 Baritone Sax")},
    {57499, QT_TRANSLATE_NOOP("StringTable", "069 Oboe")},
    {57500, QT_TRANSLATE_NOOP("StringTable", "070 English Horn")},
    {57501, QT_TRANSLATE_NOOP("StringTable", "071 Bassoon")},
    {57502, QT_TRANSLATE_NOOP("StringTable", "072 Clarinet")},
    {57503, QT_TRANSLATE_NOOP("StringTable", "073 Piccolo")},
    {57504, QT_TRANSLATE_NOOP("StringTable", "074 Flute")},
    {57505, QT_TRANSLATE_NOOP("StringTable", "075 Recorder")},
    {57506, QT_TRANSLATE_NOOP("StringTable", "076 Pan Flute")},
    {57507, QT_TRANSLATE_NOOP("StringTable", "077 Blown Bottle")},
    {57508, QT_TRANSLATE_NOOP("StringTable", "078 Shakuhachi")},
    {57509, QT_TRANSLATE_NOOP("StringTable", "079 Whistle")},
    {57510, QT_TRANSLATE_NOOP("StringTable", "080 Ocarina")},
    {57511, QT_TRANSLATE_NOOP("StringTable", "081 Lead 1 (square)")},
    {57512, QT_TRANSLATE_NOOP("StringTable", "082 Lead 2 (sawtooth)")},
    {57513, QT_TRANSLATE_NOOP("StringTable", "083 Lead 3 (calliope)")},
    {57514, QT_TRANSLATE_NOOP("StringTable", "084 Lead 4 (chiff)")},
    {57515, QT_TRANSLATE_NOOP("StringTable", "085 Lead 5 (charang)")},
    {57516, QT_TRANSLATE_NOOP("StringTable", "086 Lead 6 (voice)")},
    {57517, QT_TRANSLATE_NOOP("StringTable", "087 Lead 7 (fifths)")},
    {57518, QT_TRANSLATE_NOOP("StringTable", "088 Lead 8 (bass + lead)")},
    {57519, QT_TRANSLATE_NOOP("StringTable", "089 Pad 1 (new age)")},
    {57520, QT_TRANSLATE_NOOP("StringTable", "090 Pad 2 (warm)")},
    {57521, QT_TRANSLATE_NOOP("StringTable", "091 Pad 3 (polysynth)")},
    {57522, QT_TRANSLATE_NOOP("StringTable", "092 Pad 4 (choir)")},
    {57523, QT_TRANSLATE_NOOP("StringTable", "093 Pad 5 (bowed)")},
    {57524, QT_TRANSLATE_NOOP("StringTable", "094 Pad 6 (metallic)")},
    {57525, QT_TRANSLATE_NOOP("StringTable", "095 Pad 7 (halo)")},
    {57526, QT_TRANSLATE_NOOP("StringTable", "096 Pad 8 (sweep)")},
    {57527, QT_TRANSLATE_NOOP("StringTable", "097 FX 1 (rain)")},
    {57528, QT_TRANSLATE_NOOP("StringTable", "098 FX 2 (soundtrack)")},
    {57529, QT_TRANSLATE_NOOP("StringTable", "099 FX 3 (crystal)")},
    {57530, QT_TRANSLATE_NOOP("StringTable", "100 FX 4 (atmosphere)")},
    {57531, QT_TRANSLATE_NOOP("StringTable", "101 FX 5 (brightness)")},
    {57532, QT_TRANSLATE_NOOP("StringTable", "102 FX 6 (goblin)")},
    {57533, QT_TRANSLATE_NOOP("StringTable", "103 FX 7 (echoes)")},
    {57534, QT_TRANSLATE_NOOP("StringTable", "104 FX 8 (sci-fi)")},
    {57535, QT_TRANSLATE_NOOP("StringTable", "105 Sitar")},
    {57536, QT_TRANSLATE_NOOP("StringTable", "106 Banjo")},
    {57537, QT_TRANSLATE_NOOP("StringTable", "107 Shamisen")},
    {57538, QT_TRANSLATE_NOOP("StringTable", "108 Koto")},
    {57539, QT_TRANSLATE_NOOP("StringTable", "109 Kalimba")},
    {57540, QT_TRANSLATE_NOOP("StringTable", "110 Bagpipe")},
    {57541, QT_TRANSLATE_NOOP("StringTable", "111 Fiddle")},
    {57542, QT_TRANSLATE_NOOP("StringTable", "112 Shanai")},
    {57543, QT_TRANSLATE_NOOP("StringTable", "113 Tinkle Bell")},
    {57544, QT_TRANSLATE_NOOP("StringTable", "114 Agogo")},
    {57545, QT_TRANSLATE_NOOP("StringTable", "115 Steel Drums")},
    {57546, QT_TRANSLATE_NOOP("StringTable", "116 Woodblock")},
    {57547, QT_TRANSLATE_NOOP("StringTable", "117 Taiko Drum")},
    {57548, QT_TRANSLATE_NOOP("StringTable", "118 Melodic Tom")},
    {57549, QT_TRANSLATE_NOOP("StringTable", "119 Synth Drum")},
    {57550, QT_TRANSLATE_NOOP("StringTable", "120 Reverse Cymbal")},
    {57551, QT_TRANSLATE_NOOP("StringTable", "121 Guitar Fret Noise")},
    {57552, QT_TRANSLATE_NOOP("StringTable", "122 Breath Noise")},
    {57553, QT_TRANSLATE_NOOP("StringTable", "123 Seashore")},
    {57554, QT_TRANSLATE_NOOP("StringTable", "124 Bird Tweet")},
    {57555, QT_TRANSLATE_NOOP("StringTable", "125 Telephone Ring")},
    {57556, QT_TRANSLATE_NOOP("StringTable", "126 Helicopter")},
    {57557, QT_TRANSLATE_NOOP("StringTable", "127 Applause")},
    {57558, QT_TRANSLATE_NOOP("StringTable", "128 Gun Shot")},
    // Written into every MIDI file, so never translated.
    {57559, " Created by Tonquill Pitchloom v1.0. Creator:"},
    {57560, kMakerAddressText},
    {57561, QT_TRANSLATE_NOOP("StringTable", "MIDI file open failure")},
    {57562, QT_TRANSLATE_NOOP("StringTable", "MIDI file read failure")},
    {57563, QT_TRANSLATE_NOOP("StringTable", "MIDI file write failure")},
    {57564, QT_TRANSLATE_NOOP("StringTable", "MIDI file close failure")},
};

// Checked at compile time (std::is_sorted is constexpr from C++20), so an entry added out of order
// fails the build instead of making lower_bound miss ids. Equal adjacent ids still pass this
// check, and the lookup would then return only the first of them.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) {
                                 // Strict less-than, the same order lower_bound uses below; the
                                 // two comparisons must agree or this assert proves nothing about
                                 // the search.
                                 return a.id < b.id;
                             }));

}  // namespace

// Binary search over the sorted table. Any id without an entry, including kStrNone (0) and ids in
// the gaps, gives an empty literal, so callers can use the result directly without a null check.
const char* StringText(int id) {
    // lower_bound yields the first entry whose id is not less than the key: for 57370, which lies
    // between 57369 and 57373, it stops at the 57373 entry.
    const auto* entry = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                         [](const StringEntry& e, int key) { return e.id < key; });
    // Both tests are needed: end means the key is above the last id, 57564, and a mismatched id
    // means a gap, like the 57370 case, or a key below the first id, like 0, which lands on 57344.
    if (entry == std::end(kStrings) || entry->id != id) {
        // An empty literal rather than nullptr, as the header promises; the list model's
        // Translated passes it to QCoreApplication::translate, which then gives an empty QString.
        return "";
    }
    // Points into the static table; the caller must neither free nor modify it.
    return entry->text;
}

// Maps an engine result to the string id shown as a failed job's status text; the list model's
// SetError translates such an id. A value of 3 reads kErrorText[3], kStrUnsupportedWaveFormat
// (57362), which StringText turns into "Unsupported wave format". OpenFailed and ReadFailed share
// kStrCannotRead, so their texts cannot be told apart.
int EngineErrorStringId(EngineError error) {
    // Indexed by EngineError; 0 (success) and 9 (stopped) are not failures and have no text.
    static constexpr int kErrorText[] = {
        kStrNone,                     // None
        kStrCannotRead,               // OpenFailed
        kStrNotWaveFile,              // NotWave
        kStrUnsupportedWaveFormat,    // UnsupportedFormat
        kStrMemoryAllocationFailure,  // AllocFailed
        kStrMemoryLockFailure,        // LockFailed
        kStrCannotRead,               // ReadFailed
        kStrCannotCreateFrameBuffer,  // AnalyzerFailed
        kStrCannotCreateTempFiles,    // TempFileFailed
        kStrNone,                     // Stopped
    };
    // Converted to int so that the bounds test below can also reject negative values, which an int
    // cast into the enum could carry.
    const int code = static_cast<int>(error);
    // std::size gives 10 here, so only codes 0 through 9 index the table; a code such as 10 or -1
    // would otherwise read past one of its ends.
    if (code < 0 || code >= static_cast<int>(std::size(kErrorText))) {
        // Unknown codes get no text, the same as success and Stopped, so the caller shows an empty
        // status rather than a wrong one.
        return kStrNone;
    }
    // May still be kStrNone for the two non-failure slots; whether the result was a failure must
    // be judged from the error itself, not from this id.
    return kErrorText[code];
}

}  // namespace pitchloom
