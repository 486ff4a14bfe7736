/* Shared by the stand-in opengl32.dll's hand-written part and its generated stubs. */
#pragma once

void gl_double_note(const char* line);
__declspec(noreturn) void gl_double_unexpected(const char* name);
