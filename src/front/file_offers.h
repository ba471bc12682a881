#pragma once
// What a front end offers when it saves or records: the names of its files
// and the questions and messages of a recording.
#include <cstdint>
#include <string>
#include <string_view>

#include "front/commands.h"
#include "model/session.h"

namespace quarnel {

// The name a save offers for a command's file: the set-up's seed and the
// step, so that two runs do not offer the same name
// ("quarnel-seed-4242-step-000037.png"); the chart's with "-chart", a
// movie's, which starts where it is recorded, with the seed alone.
std::string OfferedName(const TSession& session, TCommand command, std::string_view suffix);

// What a dialog asks for the steps from one frame of a movie to the next.
std::string EveryPrompt();

// The status line's note, for a moment, once a recording has been written.
std::string MovieWrittenText(std::string_view name, std::int32_t frames);
inline constexpr int NoteMilliseconds = 6000;

// A recording without a frame; where: the file it would have been, or
// empty where none was named yet.
std::string NoMovieText(std::string_view where, std::int32_t every);

}  // namespace quarnel
