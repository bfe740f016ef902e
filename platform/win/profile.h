#pragma once
// The Win32 profile-string API over our profile files, with its exact return
// conventions (truncation, double-null lists, defaults, quotes), because the
// readers of voices.ini and Global.dat are written against them.
#include "platform/win/win_types.h"

// The value of key in section, quotes around it removed; def (trailing blanks
// removed, "" when null) when either is missing. A null section lists the
// section names, a null key the keys of section, each ending in a null
// character, the list ending in a second one; a list that does not fit is cut
// and still ends in two null characters, and size - 2 is returned. A value that
// does not fit is cut and size - 1 is returned. Otherwise the number of
// characters copied, without the terminating null.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buffer, DWORD size, LPCWSTR file);

// The value read as an integer (leading blanks, sign, "0x" hex); def when the
// key is missing or empty; 0 when the value does not start with a number.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file);

// The "key=value" lines of section, as a double-null list.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file);

// The section names, as a double-null list.
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file);

// Sets key in section to value, creating the file (not its folder), the
// section and the key as needed; a null value removes the key, a null key the
// whole section. Comments and lines the parser does not understand are kept,
// and so is the file's encoding (UTF-8, with or without a byte-order mark, or
// UTF-16LE with one; new files are UTF-8) and its line break. The new file is
// written beside the old one under a ".tmp" name and renamed into place, so a
// reader never sees half a file. A file that may not be written (no write
// permission for anyone, as the read-only attribute, or none for the user)
// fails with ERROR_ACCESS_DENIED and stays as it is. A section, key or value that would break the
// file's line structure (a line break, a key holding '=' or starting with '['
// or ';', a section holding ']') is refused with ERROR_INVALID_PARAMETER.
// Nonzero on success; on failure GetLastError tells why.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
