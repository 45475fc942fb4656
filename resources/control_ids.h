// The control ids of KIRANDEL's dialog templates: the templates place the controls under these ids,
// and the dialogs' procedures and their tests find them by them.
#pragma once

// In kirandel itself, not resources: they are the dialogs' own names for their controls. OK and Cancel
// are platform::IDOK and platform::IDCANCEL.
namespace kirandel {

// The help button of every dialog, and the Sound button of the alarm, chime and timer dialogs.
inline constexpr int kHelpButton = 900;
inline constexpr int kSoundButton = 800;

// SetupDialog.
inline constexpr int kSetupTopMost = 101;
inline constexpr int kSetupAttract = 102;
inline constexpr int kSetupAntiCascade = 103;
inline constexpr int kSetupScreenSaverCheck = 104;
inline constexpr int kSetupClassName = 105;
inline constexpr int kSetupFontName = 106;
inline constexpr int kSetupForeColor = 107;
inline constexpr int kSetupBackColor = 108;

// FormDialog.
inline constexpr int kFormYear = 201;
inline constexpr int kFormMonth = 202;
inline constexpr int kFormDay = 203;
inline constexpr int kFormWeek = 204;
inline constexpr int kFormDateOrder = 205;
inline constexpr int kFormSeparator1 = 206;
inline constexpr int kFormSeparator2 = 207;
inline constexpr int kFormSeparator3 = 208;
inline constexpr int kFormTime12 = 209;
inline constexpr int kFormTime24 = 210;
inline constexpr int kFormNoZero = 211;
inline constexpr int kFormTimeZero = 212;
inline constexpr int kFormPrefix = 213;
inline constexpr int kFormPrefixTop = 214;
inline constexpr int kFormShowSecond = 215;
inline constexpr int kFormBlinkColon = 216;
inline constexpr int kFormShowCity = 217;
inline constexpr int kFormSample = 218;

// LocalDialog.
inline constexpr int kCityAddButton = 301;
inline constexpr int kCityChangeButton = 302;
inline constexpr int kCityDeleteButton = 303;
inline constexpr int kCityList = 304;
inline constexpr int kCityAbbreviationLine = 305;
inline constexpr int kCityOffsetLine = 306;
inline constexpr int kCityDaylightLine = 307;

// UpdateDialog.
inline constexpr int kCityNameField = 401;
inline constexpr int kCityOffsetField = 402;
inline constexpr int kCityOffsetSpin = 403;
inline constexpr int kCityAbbreviationField = 404;
inline constexpr int kCityDaylightBox = 405;
inline constexpr int kStartMonthField = 406;
inline constexpr int kStartMonthSpin = 407;
inline constexpr int kEndMonthField = 408;
inline constexpr int kEndMonthSpin = 409;
inline constexpr int kStartDayField = 410;
inline constexpr int kStartDaySpin = 411;
inline constexpr int kEndDayField = 412;
inline constexpr int kEndDaySpin = 413;
inline constexpr int kStartWeekList = 414;
inline constexpr int kEndWeekList = 415;
inline constexpr int kStartWeekdayList = 416;
inline constexpr int kEndWeekdayList = 417;

// AlarmDialog: row n (1 to 10) shows the alarm stored as ALARM(n - 1): its check box, time and comment.
inline constexpr int kAlarmEnableBox = 500;    // + n
inline constexpr int kAlarmTimeField = 510;    // + n
inline constexpr int kAlarmCommentField = 520; // + n

// ChimeDialog.
inline constexpr int kChimeEnableBox = 601;
inline constexpr int kChime60Button = 602; // 603 and 604 follow: 30 and 15 minutes
inline constexpr int kChime30Button = 603;
inline constexpr int kChime15Button = 604;
inline constexpr int kChimeHourlyBox = 605;
inline constexpr int kChimeTimeField = 606;

// TimerDialog.
inline constexpr int kTimerMinutesField = 701;
inline constexpr int kTimerMinutesSpin = 702;
inline constexpr int kTimerMessageField = 703;
inline constexpr int kTimerStopButton = 704;

// SoundDialog.
inline constexpr int kBeepSoundButton = 801;
inline constexpr int kWaveSoundButton = 802;
inline constexpr int kBrowseButton = 803;
inline constexpr int kMelodyField = 804;
inline constexpr int kWaveFileField = 805;
inline constexpr int kTestButton = 806;

} // namespace kirandel
