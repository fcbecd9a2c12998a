#pragma once
// One register function per area; main() calls each once.
//   api:    the routes of both API sites (official and test); request.site tells them apart.
//   portal: the portal site and the online-test portal, which share one port.

class Router;
class ServerState;
struct Request;

void registerLoginRoutes(Router& api, ServerState& state);
void registerMessageRoutes(Router& api, ServerState& state);
void registerTeacherMessageRoutes(Router& api, ServerState& state);
void registerComposeRoutes(Router& api, ServerState& state);
void registerMediaRoutes(Router& api, ServerState& state);
void registerPortalRoutes(Router& portal, ServerState& state);
void registerScheduleRoutes(Router& api, ServerState& state);
void registerActivityRoutes(Router& api, ServerState& state);
void registerRecordRoutes(Router& api, Router& portal, ServerState& state);
void registerProfileRoutes(Router& api, ServerState& state);
void registerLearningRoutes(Router& api, ServerState& state);
void registerCourseMediaRoutes(Router& api, ServerState& state);
void registerWireRoutes(Router& api);
// Called for every request before it is answered (the test site keeps its request lines).
void rememberRequestLine(const Request& request);
void registerTeacherRecordRoutes(Router& api, ServerState& state);
