#pragma once

// One running instance per user: a second start hands its file to the running
// instance over the toolkit's inter-process channel and ends. The channel is a
// local socket named after the service, in a folder only this user can enter,
// so no other user can reach the running instance.

#include <wx/arrstr.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/string.h>

// The service both instances derive their channel from.
extern const wxChar qbInstanceService[];
// The topic the second instance asks for; the server takes it in any case.
extern const wxChar qbInstanceTopic[];

// The user's runtime folder ($XDG_RUNTIME_DIR) when it is a real folder that
// belongs to the user and that nobody else may enter; otherwise a folder of the
// user's own under the temporary folder, created with those rights when
// missing. Empty when neither can be had safely.
wxString qbGetInstanceFolder();
// The socket of the service inside that folder; empty without a folder.
wxString qbGetInstanceChannel(const wxString& service = qbInstanceService);

// A checker on the application name, kept in the instance folder; a lock left
// by an instance that was killed counts as free. Null when the folder or the
// lock cannot be had: the program must then run on its own and start no
// server, since it cannot tell whether another instance owns the channel.
wxSingleInstanceChecker* qbCreateInstanceChecker(const wxString& appName);

class wxFrame;

// What the running instance does with what a second instance hands over. The application implements
// it and installs it at start-up; tests install their own.
class qbInstanceRequests
{
public:
    virtual ~qbInstanceRequests() = default;
    // The program's main frame; null before there is one or once it is gone.
    virtual wxFrame* GetMainFrame() const = 0;
    // Opens the file according to its type; false when nothing could handle it.
    virtual bool OpenFile(const wxString& path) = 0;
};

// Null takes the installed one away; the running instance then answers no hand-over.
void qbSetInstanceRequests(qbInstanceRequests* requests);

class qbConnection : public wxConnection
{
public:
    // The running instance opens the file, or comes to the front for an empty
    // string. False unless the application's top window is its main frame.
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;
    const void* OnRequest(const wxString& topic, const wxString& item, size_t* size,
                          wxIPCFormat format) override;
    bool OnPoke(const wxString& topic, const wxString& item, const void* data, size_t size,
                wxIPCFormat format) override;
    bool OnStartAdvise(const wxString& topic, const wxString& item) override;
};

class qbServer : public wxServer
{
public:
    // Refuses other topics, and any connection while a modal dialog is open:
    // the second instance then tells the user the running one is busy.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
};

class qbClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override;
};

// A server registered on the channel for the first instance; null when that
// failed, after which the instance simply runs without one.
qbServer* qbStartInstanceServer(const wxString& service = qbInstanceService);

// What a second instance hands over: its first parameter as an absolute,
// normalised path (so the running instance, with another current folder, finds
// the same file), or the empty string without parameters.
wxString qbGetHandOverArgument(const wxArrayString& parameters);
// How long a second instance waits for the running one to take its file.
extern const long qbInstanceHandOverTimeoutMs;
// Sends the argument to the running instance without logging anything; false
// when no running instance took it in time (none there, it refused, or it is
// too busy to answer).
bool qbSendToRunningInstance(const wxString& argument, const wxString& service = qbInstanceService,
                             long timeoutMs = qbInstanceHandOverTimeoutMs);
// Tells the user the running instance did not answer.
void qbShowInstanceBusyMessage();
// The second instance's whole hand-over: sends the argument, or tells the user
// it could not. The caller then ends the program.
bool qbHandOverToRunningInstance(const wxString& argument);
