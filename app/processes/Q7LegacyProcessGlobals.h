// The legacy globals the process layer shares with the rest of the legacy layer.
#pragma once

namespace q7 {

extern int theprocessid;  // the number of the process whose turn it is (0: the main task)
extern bool application;
extern bool enback;        // the application is in the background  // a database is open and running as the application

}  // namespace q7
