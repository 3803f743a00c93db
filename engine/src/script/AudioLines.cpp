/*
 * Decodes one line of the audio extension into an AudioRecord. DecodeAudioLine picks the first tag
 * in its table that begins the line. ReadFields then reads that kind's fields in protocol order
 * with a FieldReader. Any failed field drops the whole line, and a line with no matching tag is
 * handed back as an OtherRecord.
 */
#include "script/AudioLines.h"

#include "script/FieldReader.h"

namespace Marrowvane
{

namespace
{

using Kind = AudioCommand::Kind;

bool ReadLoop(FieldReader& reader, bool& loop)
{
    std::int32_t value = 0;
    // Only 0 and 1 are accepted; a loop field of 2 drops the line.
    if (!reader.Int(value) || (value != 0 && value != 1))
    {
        return false;
    }
    loop = value == 1;
    return true;
}

bool ReadParams(FieldReader& reader, VoiceParams& params)
{
    return reader.Float(params.volume) && reader.Float(params.pan) && reader.Float(params.pitch);
}

// The fields after the tag, read into record by kind (MUSIC_CROSSFADE: a
// PlayMusic with crossFadeField); true when every field read and none is
// left over (or, with a path, the path is not empty).
bool ReadFields(Kind kind, bool crossFadeField, FieldReader& reader, AudioRecord& record)
{
    AudioCommand& command = record.command;
    switch (kind)
    {
    case Kind::Play:
        // Rest takes everything left, '|' included, so a path may contain '|':
        // "SOUND_PLAY|3|1|0|1|0|a|b.wav" gives handle 3 and the path "a|b.wav".
        return reader.Int(command.handle) && ReadParams(reader, command.params) &&
               ReadLoop(reader, command.loop) && reader.Rest(record.path);
    // AtEnd rejects extra fields, but a single trailing '|' leaves no field, so "SOUND_STOP|4|"
    // still reads.
    case Kind::Set: return reader.Int(command.handle) && ReadParams(reader, command.params) && reader.AtEnd();
    case Kind::Stop: return reader.Int(command.handle) && reader.AtEnd();
    case Kind::PlayMusic:
        return ReadLoop(reader, command.loop) && reader.Float(command.seconds) &&
               (!crossFadeField || reader.Float(command.crossFade)) && reader.Rest(record.path);
    case Kind::StopMusic: return reader.Float(command.seconds) && reader.AtEnd();
    case Kind::Volumes:
        return reader.Float(command.master) && reader.Float(command.music) && reader.Float(command.effects) &&
               reader.AtEnd();
    }
    // Reached only for a kind value outside the enumeration.
    return false;
}

} // namespace

ScriptRecord DecodeAudioLine(std::string_view line, bool crossfade)
{
    using namespace ProtocolTag;
    struct Tag
    {
        std::string_view text;
        Kind kind;
        bool crossFadeField = false;
    };
    // Every tag ends in '|', so a line beginning "VOLUMES|" does not match kVolume.
    static constexpr Tag kTags[] = {{kSoundPlay, Kind::Play},
                                    {kSoundSet, Kind::Set},
                                    {kSoundStop, Kind::Stop},
                                    {kMusicPlay, Kind::PlayMusic},
                                    {kMusicStop, Kind::StopMusic},
                                    {kVolume, Kind::Volumes},
                                    {kMusicCrossfade, Kind::PlayMusic, true}};
    for (const Tag& tag : kTags)
    {
        // Without crossfade agreed, a MUSIC_CROSSFADE line falls through to OtherRecord.
        if (line.starts_with(tag.text) && (crossfade || !tag.crossFadeField))
        {
            AudioRecord record;
            record.command.kind = tag.kind;
            FieldReader reader(line.substr(tag.text.size()));
            if (!ReadFields(tag.kind, tag.crossFadeField, reader, record))
            {
                return DroppedRecord{};
            }
            return record;
        }
    }
    return OtherRecord{line};
}

} // namespace Marrowvane
