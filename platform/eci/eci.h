/* The Eloquence synthesizer interface (ECI) as this system's stand-in offers
   it (libeci.so). An instance collects text and index marks, and
   eciSynchronize speaks them on the calling thread, handing the audio to the
   registered callback in the client's output buffer.

   Conventions: functions answering a flag return ECI_TRUE or ECI_FALSE;
   eciSetParam and eciSetVoiceParam return the previous value, and the two
   getters the current one, or -1 for an unknown handle, parameter or value.
   After a failure eciErrorMessage tells why. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define ECI_EXPORT __attribute__((visibility("default")))

typedef void* ECIHand;

#define ECI_FALSE 0
#define ECI_TRUE 1

/* Instance parameters (eciSetParam / eciGetParam). */
#define ECI_PARAM_SYNTH_MODE 0       /* stored; no effect here */
#define ECI_PARAM_INPUT_TYPE 1       /* stored; no effect here */
#define ECI_PARAM_DICTIONARY 3       /* stored; no effect here */
#define ECI_PARAM_SAMPLE_RATE 5      /* 0: 8,000 Hz, 1: 11,025 Hz (default), 2: 22,050 Hz */
#define ECI_PARAM_LANGUAGE_DIALECT 9 /* one of the dialect codes below */

/* Dialect codes. */
#define ECI_DIALECT_AMERICAN_ENGLISH 0x10000
#define ECI_DIALECT_BRITISH_ENGLISH 0x10001
#define ECI_DIALECT_CASTILIAN_SPANISH 0x20000
#define ECI_DIALECT_LATIN_AMERICAN_SPANISH 0x20001
#define ECI_DIALECT_FRENCH 0x30000
#define ECI_DIALECT_CANADIAN_FRENCH 0x30001
#define ECI_DIALECT_GERMAN 0x40000
#define ECI_DIALECT_ITALIAN 0x50000
#define ECI_DIALECT_BRAZILIAN_PORTUGUESE 0x70000
#define ECI_DIALECT_FINNISH 0x90000

/* Voices: 0 is the active voice, 1 to 8 the presets it can be copied from. */
#define ECI_ACTIVE_VOICE 0
#define ECI_PRESET_VOICES 8

/* Voice parameters (eciSetVoiceParam / eciGetVoiceParam), with their ranges. */
#define ECI_VOICE_GENDER 0            /* 0 male, 1 female */
#define ECI_VOICE_HEAD_SIZE 1         /* 0-100, stored */
#define ECI_VOICE_PITCH_BASELINE 2    /* 0-100 */
#define ECI_VOICE_PITCH_FLUCTUATION 3 /* 0-100, stored */
#define ECI_VOICE_ROUGHNESS 4         /* 0-100, stored */
#define ECI_VOICE_BREATHINESS 5       /* 0-100, stored */
#define ECI_VOICE_SPEED 6             /* 0-250 */
#define ECI_VOICE_VOLUME 7            /* 0-100 */

/* Callback messages and answers. */
#define ECI_MSG_WAVEFORM_BUFFER 0 /* lParam: samples in the output buffer */
#define ECI_MSG_INDEX_REPLY 2     /* lParam: the index inserted with eciInsertIndex */
#define ECI_DATA_NOT_PROCESSED 0  /* taken as processed */
#define ECI_DATA_PROCESSED 1
#define ECI_DATA_ABORT 2 /* stops the synthesis; eciSynchronize returns */

/* Size of the buffer eciErrorMessage fills, its closing zero included. */
#define ECI_ERROR_MESSAGE_SIZE 256

typedef int (*ECICallback)(ECIHand hand, int message, long lParam, void* data);

/* A new instance speaking American English at 11,025 Hz with preset voice 1,
   or null when none can be created. */
ECI_EXPORT ECIHand eciNew(void);
/* Null once the instance is gone; the handle itself for an unknown handle.
   Any thread may delete an instance: a synthesis running on another thread
   stops at its next block, and no callback follows the return. */
ECI_EXPORT ECIHand eciDelete(ECIHand hand);

ECI_EXPORT int eciSetParam(ECIHand hand, int parameter, int value);
ECI_EXPORT int eciGetParam(ECIHand hand, int parameter);

/* Copies all parameters of voice from (0-8) into voice to (0-8). */
ECI_EXPORT int eciCopyVoice(ECIHand hand, int from, int to);
/* Values outside a parameter's range are brought to its nearest end. */
ECI_EXPORT int eciSetVoiceParam(ECIHand hand, int voice, int parameter, int value);
ECI_EXPORT int eciGetVoiceParam(ECIHand hand, int voice, int parameter);

ECI_EXPORT void eciRegisterCallback(ECIHand hand, ECICallback callback, void* data);
/* The buffer of size samples (above 0) the audio is delivered in. */
ECI_EXPORT int eciSetOutputBuffer(ECIHand hand, int size, short* buffer);

/* Adds text (one byte a character, ISO 8859-1). The active voice's pitch
   baseline, speed and volume at this call are the ones it is spoken with. */
ECI_EXPORT int eciAddText(ECIHand hand, const char* text);
/* Marks the place after the text added so far: when synthesis reaches it, the
   audio before it has been delivered and the callback gets an index reply. */
ECI_EXPORT int eciInsertIndex(ECIHand hand, int index);
/* Hands the input added so far to synthesis. */
ECI_EXPORT int eciSynthesize(ECIHand hand);
/* Speaks everything handed to synthesis, on the calling thread, and returns
   when all of it was delivered or the callback aborted (both ECI_TRUE). */
ECI_EXPORT int eciSynchronize(ECIHand hand);
/* Drops input not yet spoken. */
ECI_EXPORT int eciClearInput(ECIHand hand);
/* Copies the last error of the instance (empty when none) into buffer, which
   holds at least ECI_ERROR_MESSAGE_SIZE bytes. */
ECI_EXPORT void eciErrorMessage(ECIHand hand, void* buffer);

#ifdef __cplusplus
}
#endif
