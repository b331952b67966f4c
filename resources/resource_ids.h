// Identifiers of the program's embedded resources; shared by the resource
// script and the code.
#pragma once

#define IDI_PROGRAM 0x81

#define IDR_THEME_JPG 201
#define IDR_BANNER_PNG 202
#define IDR_CONTENT_JPG 203
#define IDR_WAITING_GIF 204
#define IDR_RESULT_JPG 205
#define IDR_MENU_SHOW_PNG 206
#define IDR_MENU_WEB_PNG 207
#define IDR_MENU_EXIT_PNG 208
#define IDR_CHECKBOX_STRIP_PNG 209
#define IDR_CAPTION_HELP_PNG 210
#define IDR_CAPTION_MENU_PNG 211
#define IDR_CAPTION_MIN_PNG 212
#define IDR_CAPTION_MAX_PNG 213
#define IDR_CAPTION_RESTORE_PNG 214
#define IDR_CAPTION_CLOSE_PNG 215
#define IDR_DIALOG_CLOSE_PNG 216
#define IDR_ARROW_UP_PNG 217
#define IDR_ARROW_DOWN_PNG 218
#define IDR_ARROW_LEFT_PNG 219
#define IDR_ARROW_RIGHT_PNG 220
#define IDR_DROP_ARROW_PNG 221

// The report tool's files take consecutive ids from here, in name order.
#define IDR_REPORT_TOOL_FIRST 1000
