#pragma once

#include <string>
#include <utility>
#include <vector>

// Thousands grouping of the numbers in displayed text. Global settings: both separators empty and
// grouping off at start; main thread.
bool IsDigitGrouping();
void SetDigitGrouping(bool isOn);
std::string GetThousandsSeparator();
void SetThousandsSeparator(const std::string& separator);
std::string GetDecimalSeparator();
void SetDecimalSeparator(const std::string& separator);
// Byte ranges [start, end) of the runs of '0'..'9' and the decimal separator's first byte, in
// text order. withSigns is kept for callers that pass it; runs never include signs.
std::vector<std::pair<size_t, size_t>> FindDigitRuns(const std::string& text, bool withSigns);
// The text with the thousands separator every three digits left of each run's decimal
// separator (or end); the text unchanged while grouping is off.
std::string GroupDigitsInText(const std::string& text);
