// The code commands: naming code by method paths, listing paths and names, reading and
// writing code as text and the attributes of project methods. What an application uses
// to keep its own methods under source control.
#pragma once

namespace q7 {

struct runtimeq7Link;

void do_MethodGetPaths(runtimeq7Link* link);        // 1163
void do_ObjectGetPath(runtimeq7Link* link);         // 1164
void do_ObjectResolvePath(runtimeq7Link* link);     // 1165
void do_MethodGetNames(runtimeq7Link* link);        // 1166
void do_FormGetNames(runtimeq7Link* link);          // 1167
void do_FormGetPaths(runtimeq7Link* link);          // 1168
void do_MethodGetAttribute(runtimeq7Link* link);    // 1169
void do_MethodGetModificationDate(runtimeq7Link* link);  // 1170
void do_MethodGetCode(runtimeq7Link* link);         // 1190
void do_MethodSetAccessMode(runtimeq7Link* link);   // 1191
void do_MethodSetAttribute(runtimeq7Link* link);    // 1192
void do_MethodSetCode(runtimeq7Link* link);         // 1194
void do_MethodGetFolders(runtimeq7Link* link);      // 1206
void do_MethodOpenPath(runtimeq7Link* link);        // 1213
void do_MethodGetAttributes(runtimeq7Link* link);   // 1334
void do_MethodSetAttributes(runtimeq7Link* link);   // 1335

}  // namespace q7
