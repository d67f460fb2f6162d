#pragma once

// A pitch contour: how the voice's pitch moves across a passage, as targets pairing a position (a
// percentage of the passage's duration) with a signed pitch change in percent. The contour is kept
// as the text of the speech markup's contour attribute: "(0%,+20%) (50%,-10%) (100%,+0%)".

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qbPitchContourShape;

class qbPitchContourTarget : public wxObject
{
public:
    qbPitchContourTarget() = default;
    qbPitchContourTarget(const wxString& time, const wxString& pitch) : m_time(time), m_pitch(pitch) {}
    qbPitchContourTarget(const qbPitchContourTarget& other) : wxObject(), m_time(other.m_time), m_pitch(other.m_pitch), m_shape(other.m_shape) {}
    qbPitchContourTarget& operator=(const qbPitchContourTarget& other)
    {
        m_time = other.m_time;
        m_pitch = other.m_pitch;
        m_shape = other.m_shape;
        return *this;
    }

    const wxString& GetTime() const { return m_time; }
    void SetTime(const wxString& time) { m_time = time; }
    // "50%": no sign.
    void SetTime(long percent);
    const wxString& GetPitch() const { return m_pitch; }
    void SetPitch(const wxString& pitch) { m_pitch = pitch; }
    // "+20%", "+0%", "-15%".
    void SetPitch(long percent);

    // The number at the start of the text, a leading "+" dropped; 0 for none. "+12.7%" gives 12.
    int GetTimeValue() const;
    int GetPitchValue() const;
    // A "%" anywhere, or exactly "0".
    bool IsTimePercentage() const;
    bool IsPitchPercentage() const;

    // The graph's shape the target was collected from; not owned, null for a target read from text.
    qbPitchContourShape* GetShape() const { return m_shape; }
    void SetShape(qbPitchContourShape* shape) { m_shape = shape; }

private:
    wxString m_time;
    wxString m_pitch;
    qbPitchContourShape* m_shape = nullptr;
};

// Owns copies of its targets, in order.
class qbPitchContourTargetArray
{
public:
    qbPitchContourTargetArray() = default;
    qbPitchContourTargetArray(const qbPitchContourTargetArray& other) { *this = other; }
    qbPitchContourTargetArray& operator=(const qbPitchContourTargetArray& other);

    size_t GetCount() const { return m_targets.size(); }
    bool IsEmpty() const { return m_targets.empty(); }
    qbPitchContourTarget& Item(size_t index) { return *m_targets[index]; }
    const qbPitchContourTarget& Item(size_t index) const { return *m_targets[index]; }
    void Add(const qbPitchContourTarget& target) { m_targets.push_back(std::make_unique<qbPitchContourTarget>(target)); }
    void RemoveAt(size_t index);
    void Clear() { m_targets.clear(); }
    // By the time's value, ascending.
    void Sort();

private:
    std::vector<std::unique_ptr<qbPitchContourTarget>> m_targets;
};

// "(time,pitch)" for each target in order, joined by single spaces; the texts as stored.
wxString FormatContour(const qbPitchContourTargetArray& targets);
// Every "(time,pitch)" pair of the text in order; pairs of another count of values are passed
// over, and text outside the parentheses is ignored. False when a value read is no percentage;
// the pairs read are kept even then.
bool ParseContour(const wxString& text, qbPitchContourTargetArray& targets);
