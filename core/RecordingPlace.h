#pragma once
// Telling the user where a run's recordings went when the Data folder
// beside the program cannot be written (a program installed by root and
// run by a user): they go into the user's copy of it (DataWritePlace,
// core/Helpers.h), and the user would look for them in vain beside the
// program.

#include <QString>

// Says where a recording went when DataWritePlace gave the user's copy of
// the Data folder: once per run, the first time a recording is written
// there, in an information box shown from the event loop that names the
// user's folder and what stops the Data folder beside the program.
// Nothing for any other place.
void TellRecordingPlace(const QString& place);
// A run begins: its first recording into the user's copy is told again.
void RecordingPlaceUntold();
