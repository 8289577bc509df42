// Dates as printed pages show them: the match date as typed in Match Details read as one day where
// it can be, and today's date, both yyyy-mm-dd so a print reads the same in every country.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace mervanto {

// yyyy-mm-dd when typed names one day ("10 January 2027", "Sat 10th Jan 2027", "January 10, 2027",
// "2027-01-10", "10.01.2027", "25/12/2027"); else the text as typed, trimmed. A numeric date whose
// day and month could be either way round ("03/04/2027") or a two-digit year is left as typed.
std::string IsoMatchDate(std::string_view typed);

// The local day of t, yyyy-mm-dd.
std::string IsoDay(std::time_t t);

} // namespace mervanto
