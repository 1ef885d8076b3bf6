// Each runner compiles its own test folder only; the movie encoder lives with the platform tests.
#include "platform/video/helpers/TheoraMovie.cpp"
