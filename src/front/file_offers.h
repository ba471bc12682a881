#pragma once
// What a front end offers when it saves or records: the names of its files
// and the questions and messages of a recording.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/session.h"

namespace quarnel {

// "quarnel-step-000150.png" or, what being "seed", "quarnel-seed-…".
std::string OfferedName(std::string_view what, const TSession& session, std::string_view suffix);

// What a dialog asks for the steps from one frame of a movie to the next.
std::string EveryPrompt();

// A recording without a frame; where: the file it would have been, or
// empty where none was named yet.
std::string NoMovieText(std::string_view where, std::int32_t every);

}  // namespace quarnel
