/**
 * @file netpw.h Layout password: the password flag, the stored form and whether the password was
 * entered for this layout; the question before a save or change, and the password command.
 */
#pragma once
#include <cstdint>

/** Most characters of the stored form; the form has room for this many and two bytes more. */
const int NETPW_FORM_MAX = 16;
/** Highest index of the stored form that the password bytes of the layout file carry. */
const int NETPW_BYTE_LAST = 16;

/** Length limits of a password (digits 0..9 and letters A..Z after upper-casing). */
const int NETPW_TEXT_MIN = 8;
const int NETPW_TEXT_MAX = 16;

/**
 * The stored form is one-way: a per-layout salt and a stretched hash of the password, together the
 * 16 bytes of the form, none of them 0 (a 0 ends the form in the file).
 */
const int NETPW_SALT_BYTES = 6;
const int NETPW_HASH_BYTES = NETPW_FORM_MAX - NETPW_SALT_BYTES;
/** PBKDF2 iterations: enough to make guessing slow, little enough for a dialog's answer. */
const uint32_t NETPW_ROUNDS = 150000;

/** 1 when the layout has a password. */
int GetNetPwFlag();
/** Sets (1) or clears (0) the password flag. */
void SetNetPwFlag(int on);
/** Byte i of the stored form: 0 at or beyond its end and for i outside 0..16. */
uint8_t GetNetPwByte(int i);
/** Stores byte i (0..16) of the stored form, as the layout file's password bytes come in. */
void SetNetPwByte(int i, uint8_t b);
/** Empties the stored form. */
void ClearNetPwForm();
/** Forgets that the password was entered: the next save asks for it again. */
void ClearNetPwEntered();
/** 1 when the password was entered (or set) for this layout since it was loaded or created. */
int IsNetPwEntered();

/**
 * What the change dialog's masked field starts with for a protected layout, in place of the password that
 * the one-way stored form cannot give back: no password can be it ('*' is no password character).
 */
#define NETPW_STAND_IN L"********"

/** Results of `CheckNetPwText`; the question's errors are 270 + result, the change dialog's 274 + result. */
enum NetPwCheck { NETPW_OK = 0, NETPW_SHORT = 1, NETPW_LONG = 2, NETPW_BAD_CHAR = 3 };
/** Trims blanks, upper-cases a..z and checks the text in place; a `NetPwCheck`. */
int CheckNetPwText(wchar_t* text);

/**
 * The stored form of a checked text with the given salt (bytes 1..255): form receives the 16 bytes
 * and a terminator.
 */
void MakeNetPwForm(const wchar_t* text, const uint8_t salt[NETPW_SALT_BYTES], char form[NETPW_FORM_MAX + 1]);
/** 1 when a checked text gives exactly the layout's stored form (with the form's own salt), else 0. */
int NetPwMatches(const wchar_t* text);
/** Makes a checked text the layout's password: a fresh salt, its stored form, the flag; entered. */
void SetNetPwText(const wchar_t* text);

/**
 * Asks for the password (dialog 161) unless the layout has none or it was entered already; a wrong or
 * invalid answer shows its error (271..274) and asks again. 0 go on, 1 the user cancelled.
 */
int AskNetPassword();
/** Menu command 265: sets, changes (dialog 162, errors 275..277) or, with an empty field, removes the password. */
void CmdNetPassword();
/** The viewer's command 265: it stores no layout, so only a note (235). Returns the note's result. */
int ViewerCmdNetPassword();

/**
 * The dialog runner: template 161 or 162, the focused control (-1 none), the field's text buffer of
 * cap characters. Returns 2 OK, anything else cancels. Tests script the dialogs through it.
 */
typedef int (*NetPwDialogFn)(int templ, int focus, wchar_t* text, int cap);
/** Sets the dialog runner (null: the real dialogs); returns the former one. */
NetPwDialogFn SetNetPwDialogHook(NetPwDialogFn fn);
