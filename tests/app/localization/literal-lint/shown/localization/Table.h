// The string table itself may hold any text.
inline const char* saved(bool ja) { return ja ? "保存" : "Save"; }
