#pragma once
// Per-thread message queues with the Win32 calls a worker thread's loop uses.
// A thread has a queue once it has called PeekMessageW or GetMessageW; the
// queue goes away when the thread ends. Window handles are not supported:
// every message is a thread message.
#include "platform/win/win_types.h"

constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// Creates the caller's queue if needed; TRUE when a message in the range
// (0, 0 meaning all; WM_QUIT always matches) was there, removed with PM_REMOVE.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message in the range: 0 when it is WM_QUIT, -1 for a null msg,
// nonzero otherwise.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// FALSE (ERROR_INVALID_THREAD_ID) when that thread has no queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
