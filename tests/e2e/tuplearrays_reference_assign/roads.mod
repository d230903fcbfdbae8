// A script assigns tuple sets with references: a set referring to the same
// cities is accepted, one referring to another set of cities is refused.
tuple City { key string name; int size; }
tuple Road { City from; float len; }
{City} Cities = ...;
{City} Towns = ...;
{Road} Roads with from in Cities = ...;
{Road} Paths with from in Towns = ...;
{Road} More with from in Cities = ...;
execute { Roads = More; writeln(Roads); Roads = Paths; writeln(Roads); }
