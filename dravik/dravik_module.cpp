// libdravik.so is the static core linked whole; its exports are in exports.cpp
// and the version script keeps every other symbol inside the library.
