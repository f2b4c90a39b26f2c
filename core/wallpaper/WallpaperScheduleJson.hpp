#pragma once
// Reading and writing a WallpaperSchedule as JSON, as the preferences store it.

#include "wallpaper/WallpaperSchedule.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

// "lastChangedAt" is written as seconds since 1970-01-01 00:00 UTC.
template <>
WallpaperSchedule fromJson<WallpaperSchedule>(const json::Value& value);
json::OrderedJson toJson(const WallpaperSchedule& record);

}  // namespace ovra
