// Boost.JSON's compiled part, once for the whole server (header-only use).
#include <boost/json/src.hpp>
