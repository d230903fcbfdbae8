tuple Shipment { string orig; string dest; float amount; }
{Shipment} Result = ...;
execute { writeln(Result); }
