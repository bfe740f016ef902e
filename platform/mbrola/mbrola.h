/* The functions of the MBROLA synthesizer library: one synthesis channel per
   process, fed with phoneme lines ("name duration [position% pitch]..."),
   ";; T = x" and ";; F = x" ratio lines, ";" comments and the "#" flush, read
   back as 16-bit samples at the database's rate. Behind them runs the real
   MBROLA program when it is installed, a formant synthesizer otherwise. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define MBROLA_EXPORT __attribute__((visibility("default")))

typedef enum { LIN16 = 0, LIN8 = 1, ULAW = 2, ALAW = 3 } AudioType;
typedef struct Phone Phone;
typedef struct Parser Parser;

/* 0 when the database at that path was opened, below 0 otherwise. The path
   names a voice description (what to run), a formant database or a real
   MBROLA database. */
MBROLA_EXPORT int init_MBR(const char* database);
/* renames: pairs "from to" (input name, database phone); clones: pairs
   "phone copy" adding copy as a phone like phone. Either may be null. */
MBROLA_EXPORT int init_rename_MBR(const char* database, const char* renames, const char* clones);
/* All or nothing: the number of characters taken, 0 when the input queue has
   no room for them now, below 0 for a text the queue can never hold. */
MBROLA_EXPORT int write_MBR(const char* text);
/* Ends the input: everything written so far can be read. */
MBROLA_EXPORT int flush_MBR(void);
/* Up to wanted samples; 0 when none is ready, below 0 without a database. */
MBROLA_EXPORT int read_MBR(short* buffer, int wanted);
MBROLA_EXPORT int readtype_MBR(void* buffer, int wanted, AudioType type);
MBROLA_EXPORT void close_MBR(void);
/* Drops the queued input and the audio not read yet. */
MBROLA_EXPORT void reset_MBR(void);
MBROLA_EXPORT int lastError_MBR(void);
MBROLA_EXPORT int lastErrorStr_MBR(char* buffer, int size);
MBROLA_EXPORT void setNoError_MBR(int noError);
MBROLA_EXPORT int getNoError_MBR(void);
MBROLA_EXPORT void setFreq_MBR(int hz);
MBROLA_EXPORT int getFreq_MBR(void);
MBROLA_EXPORT void setVolumeRatio_MBR(float ratio);
MBROLA_EXPORT float getVolumeRatio_MBR(void);
MBROLA_EXPORT int getVersion_MBR(char* buffer, int size);
MBROLA_EXPORT int getDatabaseInfo_MBR(char* buffer, int size, int index);
MBROLA_EXPORT void setParser_MBR(Parser* parser);
MBROLA_EXPORT Phone* init_Phone(const char* name, float length);
MBROLA_EXPORT void reset_Phone(Phone* phone);
MBROLA_EXPORT void close_Phone(Phone* phone);
MBROLA_EXPORT void appendf0_Phone(Phone* phone, float position, float frequency);

#ifdef __cplusplus
}
#endif
